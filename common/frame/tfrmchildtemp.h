#pragma once

#include "common/frame/childscreen.h"

#include <QAction>
#include <QList>
#include <QPointer>

namespace orvo {

// The maintenance client's template: its toolbar layout is kept in
// wjqset.ini, saved when the screen stops being active and read back when it
// becomes active again; an inactive screen's toolbar is hidden.
class TFrmchildtemp : public ChildScreen
{
    Q_OBJECT
public:
    using ChildScreen::ChildScreen;

    void childActivated(TMainFrame &frame) override;
    void childDeactivated(TMainFrame &frame) override;

private:
    QString layoutSection() const;

    // The buttons hidden on deactivation, and only those, come back on
    // activation: what the screen's gating hid stays hidden.
    QList<QPointer<QAction>> m_hiddenWhileInactive;
};

} // namespace orvo

#pragma once

#include "common/frame/tmainframe.h"

namespace orvo::admin {

// The main window of the maintenance client: its menus, three toolbars and
// the permission gating of its commands.
class Tfrmmain : public TMainFrame
{
    Q_OBJECT
public:
    Tfrmmain(TdmMain &dm, MessageSeam &messages, QWidget *parent = nullptr);

    void setcontrol(bool apply);

public slots:
    void loginSequence() override;

protected:
    bool isCrmClient() const override { return false; }

private:
    void buildMenusAndBars();
    void openOperators();
};

} // namespace orvo::admin

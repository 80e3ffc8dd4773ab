#pragma once

#include "common/frame/tmainframe.h"

namespace orvo::admin {

// The main window of the maintenance client: its commands, menus and three
// toolbars. The screens come from their feature folders (RegisterAdminFeatures).
class Tfrmmain : public TMainFrame
{
    Q_OBJECT
public:
    Tfrmmain(TdmMain &dm, MessageSeam &messages, QWidget *parent = nullptr);

protected:
    // A refused login leaves the program running with the commands as they were.
    bool runLogin() override;
    bool isCrmClient() const override { return false; }

private:
    void buildMenusAndBars();
};

} // namespace orvo::admin

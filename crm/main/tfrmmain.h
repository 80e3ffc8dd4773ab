#pragma once

#include "common/frame/tmainframe.h"

namespace orvo::crm {

class TSideBar;

// The main window of the CRM client: its commands, menus, three toolbars and
// the side bar gbars. The screens come from their feature folders, which
// connect the commands they answer (see RegisterCrmFeatures).
class Tfrmmain : public TMainFrame
{
    Q_OBJECT
public:
    Tfrmmain(TdmMain &dm, MessageSeam &messages, QWidget *parent = nullptr);

    TSideBar *gbars() const { return m_gbars; }
    void openGroup(const QString &caption) override;

protected:
    bool runLogin() override;
    void loginRefused() override;
    void loggedIn() override;
    bool isCrmClient() const override { return true; }

private:
    void declareCommands();
    void buildMenusAndBars();
    void buildSideBar();

    TSideBar *m_gbars = nullptr;
};

} // namespace orvo::crm

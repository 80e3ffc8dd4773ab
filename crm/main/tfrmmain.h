#pragma once

#include "common/frame/tmainframe.h"

class QListWidget;
class QToolBox;

namespace orvo::crm {

class Tfrmcusterman;

// The main window of the CRM client: menus, three toolbars, the side bar
// gbars with its four groups, and the permission gating of its commands.
class Tfrmmain : public TMainFrame
{
    Q_OBJECT
public:
    Tfrmmain(TdmMain &dm, MessageSeam &messages, QWidget *parent = nullptr);

    QToolBox *gbars() const { return m_gbars; }
    // The side-bar group with this caption and its list of items.
    int groupIndex(const QString &caption) const;
    QListWidget *groupItems(const QString &caption) const;
    bool isGroupEnabled(const QString &caption) const;
    // Opens a side-bar group (and so its screen) as if it had been clicked.
    void openGroup(const QString &caption);
    void clickSideBarItem(const QString &group, int index);

    void setcontrol(bool apply);

    // The customer screen, opened or brought forward.
    Tfrmcusterman *openCustomers();

public slots:
    void loginSequence() override;

protected:
    bool isCrmClient() const override { return true; }

private:
    void buildMenusAndBars();
    void buildSideBar();
    void addGroup(const QString &caption, const QString &openCommand, const QStringList &items);
    void onGroupChanged(int index);
    void connectScreenCommands();

    QToolBox *m_gbars;
    QStringList m_groupCommands; // the command that opening each group runs
    bool m_openingGroup = false;
};

} // namespace orvo::crm

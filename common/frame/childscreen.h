#pragma once

#include <QAction>
#include <QList>
#include <QPointer>
#include <QWidget>

class QMenu;
class QToolBar;

namespace orvo {

class TMainFrame;

// What every list screen of both clients derives from (through the client's
// template): a child window of the main window's work area with two bars,
// bar 0 "menu" (merged into the main menu while the screen is active) and
// bar 1 "toolbar" (docked in the main window's child dock while active).
class ChildScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ChildScreen(const QString &menuTitle, QWidget *parent = nullptr);
    ~ChildScreen() override;

    QMenu *menuBar0() const { return m_menu; }
    QToolBar *toolBar1() const { return m_toolBar; }
    // A second row for a bar too long for the screen's width; made on first
    // use, docked below the first.
    QToolBar *toolBar1SecondRow();
    QToolBar *secondRowIfAny() const { return m_secondRow; }

    // Called by the main window as the screen becomes / stops being the active one.
    virtual void childActivated(TMainFrame &frame);
    virtual void childDeactivated(TMainFrame &frame);

protected:
    // The maintenance client's screens keep their tool-bar layout in
    // sysset.ini: saved when the screen stops being active and read back when
    // it becomes active again; an inactive screen's tool bar is hidden.
    void keepBarLayout() { m_keepsBarLayout = true; }

private:
    QString layoutSection() const;
    void restoreBarLayout(TMainFrame &frame);
    void saveBarLayout(TMainFrame &frame);

    QMenu *m_menu;
    QToolBar *m_toolBar;
    QToolBar *m_secondRow = nullptr;
    bool m_keepsBarLayout = false;
    // The buttons hidden on deactivation, and only those, come back on
    // activation: what the screen's gating hid stays hidden.
    QList<QPointer<QAction>> m_hiddenWhileInactive;
};

// The CRM client's template adds nothing to the shared behaviour.
using TFrmchildtempxf = ChildScreen;

} // namespace orvo

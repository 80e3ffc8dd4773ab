#pragma once

#include "common/data/dataset.h"
#include "common/frame/childscreen.h"
#include "common/frame/rowguard.h"
#include "common/frame/screencommands.h"
#include "common/frame/screencontext.h"
#include "common/frame/tmainframe.h"

#include <QHash>
#include <QSqlRecord>

#include <optional>

class QAction;
class QTableView;

namespace orvo {

struct RecordTable;

// A list screen that is one grid over one data set (contracts, fees,
// products, services, employees): the grid bound to `dstgrid`, whole rows
// chosen, nothing edited in place, a right click opening the popup, a click
// on a column title sorting by that column (again: the other way round).
// It gives the commands every such screen has (refresh, universal query,
// auto-fit, display fields), the documented guards of modify and delete, and
// the count "共有：{n}条记录" after every opening. A screen derives from it,
// declares its own command table and lays it with setCommands().
class FlatListScreen : public ChildScreen
{
    Q_OBJECT
public:
    // `queryTable` is the table or view the universal query reads.
    FlatListScreen(const ScreenContext &context, const QString &menuTitle, const QString &queryTable,
                   QWidget *parent = nullptr);
    ~FlatListScreen() override;

    TDataSet &dstgrid() { return m_dstgrid; }
    QTableView *grid() const { return m_grid; }
    QAction *commandAction(const QString &id) const;
    QMenu *popup() const;

    // Gates the commands; also after a new login. Jump commands listed in
    // setJumps() stay disabled while the navigator cannot make the jump.
    // A screen with commands whose state another command sets extends it.
    virtual void setcontrol(const Permissions &permissions);

    // Opens the list with the statement it starts with and applies the
    // operator's rights.
    void FormCreate();
    // Opens the list with this statement (a refusal is shown, the list
    // stays closed).
    void openList(const QString &sql, const QVariantList &params = {});

signals:
    void recordCountChanged(const QString &text);

public slots:
    void btnrefreshClick();
    void btnqryClick();
    void btnfitClick();
    void btndspClick();
    // Closes the screen; the main window makes a fresh one on its next request.
    void btnexitClick();

protected:
    ScreenContext &context() { return m_context; }
    // The statement FormCreate opens; a universal query replaces it until the
    // screen is made again.
    void setOpeningStatement(const QString &sql) { m_openingStatement = sql; }
    void setCommands(ScreenCommands *commands, const ScreenCommands::Layout &layout);
    // "修改历史" on the popup for the current row of `table`, whose rows the
    // screen's dialog writes; a value is restored through the same path,
    // with `modifyCode`. `titleField` names the record in the dialog.
    void setRecordHistory(const RecordTable &table, const QString &modifyCode, const QString &titleField = {});
    // Jump command → the navigator's jump it makes.
    void setJumps(const QHash<QString, QString> &jumps) { m_jumps = jumps; }

    // A panel left of the grid (a tree that chooses what the grid lists),
    // `width` pixels wide at first, never narrower than `minimumWidth`.
    void setLeftPanel(QWidget *panel, int width = 220, int minimumWidth = 0);

    // Modify: the current row; "记录机没有打开，请打开记录集！" when the list
    // is not open, nothing when it is empty (unless other texts are given).
    std::optional<QSqlRecord> rowToModify(const RowGuardTexts &texts = ModifyGuard);
    // Delete: "没有打开记录机,不能删除记录!" / "没有选择需要删除的记录,请选择记录!"
    // (unless other texts are given), then `question`; the current row when
    // the user agreed.
    std::optional<QSqlRecord> rowToDelete(const QString &question, const RowGuardTexts &texts = DeleteGuard);
    static const RowGuardTexts ModifyGuard;
    static const RowGuardTexts DeleteGuard;

    // After a save or a delete: the list read again with its statement and
    // sort, the row with `key` (a saved row) current, else the row at the
    // same place.
    void rereadKeeping(const QVariant &key = {});

private:
    void sortByTitle(int column);

    ScreenContext m_context;
    QString m_queryTable;
    QString m_openingStatement;
    TDataSet m_dstgrid{m_context.dm};
    QTableView *m_grid;
    ScreenCommands *m_commands = nullptr;
    QHash<QString, QString> m_jumps;
};

// Opens a flat list screen of the main window, made on first use and shown
// again later: its count goes to the status bar, a new login regates it.
// `group` is the side-bar group opened with it.
template<class Screen>
Screen *OpenFlatListScreen(TMainFrame &main, const QString &group)
{
    main.openGroup(group);
    return main.openChild<Screen>([&main] {
        auto *screen = new Screen({main.dm(), main.messages(), main.permissions(), &main.navigator()});
        QObject::connect(screen, &Screen::recordCountChanged, &main, &TMainFrame::setRecordCountText);
        QObject::connect(&main, &TMainFrame::permissionsChanged, screen, &Screen::setcontrol);
        screen->FormCreate();
        return screen;
    });
}

} // namespace orvo

#pragma once

#include "common/data/dataset.h"
#include "common/kit/listscreen.h"
#include "common/frame/rowguard.h"

#include <QSqlRecord>

#include <optional>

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
class FlatListScreen : public ListScreen
{
    Q_OBJECT
public:
    // `queryTable` is the table or view the universal query reads.
    FlatListScreen(const ScreenContext &context, const QString &menuTitle, const QString &queryTable,
                   QWidget *parent = nullptr);
    ~FlatListScreen() override;

    TDataSet &dstgrid() { return m_dstgrid; }
    QTableView *grid() const { return m_grid; }

    // Opens the list with the statement it starts with and applies the
    // operator's rights.
    void FormCreate();
    // Opens the list with this statement (a refusal is shown, the list
    // stays closed).
    void openList(const QString &sql, const QVariantList &params = {});
    // Makes the row with this key current (a jump from the search); false
    // when the list does not hold it.
    bool showRecord(const QVariant &key);

public slots:
    void btnrefreshClick();
    void btnqryClick();
    void btnfitClick();
    void btndspClick();
    // "导出…": every row of the list, the columns shown (also on the popup).
    void btnexportClick();

protected:
    // The statement FormCreate opens; a universal query replaces it until the
    // screen is made again.
    void setOpeningStatement(const QString &sql) { m_openingStatement = sql; }
    // Lays the commands; the grid's popup is the screen's.
    void setCommands(ScreenCommands *commands, const ScreenCommands::Layout &layout);
    // "修改历史" on the popup for the current row of `table`, whose rows the
    // screen's dialog writes; a value is restored through the same path,
    // with `modifyCode`. `titleField` names the record in the dialog.
    void setRecordHistory(const RecordTable &table, const QString &modifyCode, const QString &titleField = {});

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

    QString m_queryTable;
    QString m_openingStatement;
    TDataSet m_dstgrid{m_context.dm};
    QTableView *m_grid;
};

} // namespace orvo

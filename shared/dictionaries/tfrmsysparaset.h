#pragma once

#include "common/data/dataset.h"
#include "shared/dictionaries/dictionaries.h"
#include "shared/dictionaries/dictionarydataset.h"

#include <QDialog>

class QListWidget;
class QMenu;
class QModelIndex;
class QSplitter;
class QTableView;
class QToolBox;

namespace orvo {

class MessageSeam;
class TdmMain;

// "系统基本参数设置": the lookup dictionaries, one per side-bar item, edited
// in place in one grid. Both clients use it with their own list.
class Tfrmsysparaset : public QDialog
{
    Q_OBJECT
public:
    // The maintenance client also deletes with Ctrl+Delete after a question.
    enum class DeleteKey { MenuOnly, CtrlDeleteAsks };

    Tfrmsysparaset(TdmMain &dm, MessageSeam &messages, const QList<Dictionary> &dictionaries,
                   DeleteKey deleteKey = DeleteKey::MenuOnly, QWidget *parent = nullptr);

    // The command "系统参数管理": the dialog for one modal use through the seam.
    static int execute(TdmMain &dm, MessageSeam &messages, const QList<Dictionary> &dictionaries, DeleteKey deleteKey,
                       QWidget *parent = nullptr);

    const QList<Dictionary> &dictionaries() const { return m_dictionaries; }
    int currentDictionary() const { return m_current; }

    QToolBox *dxsbSysSet() const { return m_dxsbSysSet; }
    QListWidget *dictionaryItems() const { return m_items; }
    QTableView *dbgrdSystemSet() const { return m_dbgrdSystemSet; }
    QMenu *gridMenu() const { return m_gridMenu; }
    TDictionaryDataSet &dstSystemSet() { return m_dstSystemSet; }
    TDataSet &dsttemp() { return m_dsttemp; }

    // The number for a row started in the current dictionary.
    QString newRecordNumber();

public slots:
    // Shows the dictionary of side-bar item `index`, saving a pending row of
    // the one shown before (a refused row is dropped without a word).
    void dxsbSysSetItemClick(int index);
    // Enter in the grid: next column, or on the last column a new row.
    void dbgrdSystemSetEnter();
    // A numbered row at the end (Down below the last row, Enter) or before
    // the current row (Insert).
    void appendRecord();
    void insertRecord();
    // "删除当前纪录": at once, without a question.
    void deleteRecordClick();
    // Ctrl+Delete of the maintenance client: the same after a question.
    void deleteRecordAsked();
    // Escape: drops the pending change of the current row.
    void cancelRecord();
    // Closing with a typed row not yet saved asks to save it first; Cancel
    // goes back to the grid with the row as typed.
    void reject() override;

private:
    void gridRowChanged(const QModelIndex &current);
    void showCurrentRow(int column);
    bool startRow(int row);
    void buildSideBar();

    MessageSeam &m_messages;
    QList<Dictionary> m_dictionaries;
    int m_current = -1;
    bool m_syncing = false;

    TDictionaryDataSet m_dstSystemSet;
    TDataSet m_dsttemp;
    QSplitter *m_splitter;
    QToolBox *m_dxsbSysSet;
    QListWidget *m_items;
    QTableView *m_dbgrdSystemSet;
    QMenu *m_gridMenu;
};

} // namespace orvo

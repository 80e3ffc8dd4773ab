/*
 * Runs the dictionary editor: a side-bar list picks one of the given dictionaries, and one grid
 * edits its rows through a TDictionaryDataSet used as the grid's model, while a second data set
 * serves as scratch for new numbers. The grid's current row and the data set's current row are
 * kept in step both ways: a row change in the grid moves the data set, and a currentChanged of the
 * data set moves the grid's selection. m_syncing breaks that loop, so each action first commits an
 * open cell editor, changes the data set with m_syncing set, then selects the data set's row
 * itself through showCurrentRow.
 */
#include "shared/dictionaries/tfrmsysparaset.h"

#include "common/data/dberror.h"
#include "common/frame/commandicons.h"
#include "common/ui/messageseam.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBox>

namespace orvo {

namespace {

const QString InUseMessage = QStringLiteral("不能删除当前的纪录，因为当前的纪录正在被其它数据引用！");
const QString DeleteQuestion = QStringLiteral("删除记录吗？");

// The fixed client size in pixels; the side bar starts 121 wide and the grid takes the remaining
// 548.
constexpr int ClientWidth = 669;
constexpr int ClientHeight = 460;
constexpr int SideBarWidth = 121;
// After sizing to contents each grid column is widened to at least this, so a column with short or
// no contents is still 80 pixels wide.
constexpr int MinColumnWidth = 80;

// The in-place editing grid: the keys of a data grid on top of QTableView.
// Enter typed in a cell editor reaches keyPressEvent too, after the editor.
class DictionaryGrid : public QTableView
{
public:
    // ctrlDelete is true only for the CtrlDeleteAsks client; without it Ctrl+Delete is swallowed
    // and does nothing.
    DictionaryGrid(Tfrmsysparaset *dialog, bool ctrlDelete, QWidget *parent)
        : QTableView(parent)
        , m_dialog(dialog)
        , m_ctrlDelete(ctrlDelete)
    {}

    // Writes an open cell editor into the model and closes it.
    void commitOpenEditor()
    {
        if (state() != QAbstractItemView::EditingState)
            return;
        if (QWidget *editor = indexWidget(currentIndex())) {
            // commitData writes the editor's text through the delegate into the model before
            // closeEditor with NoHint closes it without moving to another cell, so the action that
            // follows sees what was typed.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_dialog->dbgrdSystemSetEnter();
            return;
        case Qt::Key_Down:
            // Down on the last row starts a new row instead of moving; with Ctrl, or on any other
            // row, the table's own handling moves the cursor.
            if (!ctrl && model() && currentIndex().row() == model()->rowCount() - 1) {
                m_dialog->appendRecord();
                return;
            }
            break;
        case Qt::Key_Insert:
            m_dialog->insertRecord();
            return;
        case Qt::Key_Delete:
            // Ctrl+Delete is consumed even when this client does not delete with it; plain Delete
            // goes on to the table.
            if (ctrl) {
                if (m_ctrlDelete)
                    m_dialog->deleteRecordAsked();
                return;
            }
            break;
        case Qt::Key_Escape:
            // With nothing to cancel, Escape is the dialog's.
            if (m_dialog->dstSystemSet().pending()) {
                m_dialog->cancelRecord();
                return;
            }
            break;
        default:
            break;
        }
        QTableView::keyPressEvent(event);
    }

private:
    Tfrmsysparaset *m_dialog;
    bool m_ctrlDelete;
};

// Cell editors take no more characters than the column holds.
class ColumnWidthDelegate : public QStyledItemDelegate
{
public:
    ColumnWidthDelegate(const TDictionaryDataSet &dataSet, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_dataSet(dataSet)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        const QList<DictionaryColumn> &columns = m_dataSet.dictionary().columns;
        auto *line = qobject_cast<QLineEdit *>(editor);
        // Only line editors get a limit, and only for a column with a positive width: a column of
        // width 20 then takes at most 20 characters.
        if (line && index.column() < columns.size() && columns.at(index.column()).width > 0)
            line->setMaxLength(columns.at(index.column()).width);
        return editor;
    }

private:
    const TDictionaryDataSet &m_dataSet;
};

DictionaryGrid *gridOf(QTableView *view)
{
    // The cast holds because m_dbgrdSystemSet is always constructed as a DictionaryGrid in the
    // dialog's constructor.
    return static_cast<DictionaryGrid *>(view);
}

} // namespace

Tfrmsysparaset::Tfrmsysparaset(TdmMain &dm, MessageSeam &messages, const QList<Dictionary> &dictionaries,
                               DeleteKey deleteKey, QWidget *parent)
    : QDialog(parent)
    , m_messages(messages)
    , m_dictionaries(dictionaries)
    , m_dstSystemSet(dm)
    , m_dsttemp(dm)
    , m_splitter(new QSplitter(Qt::Horizontal, this))
    , m_dxsbSysSet(new QToolBox(m_splitter))
    , m_items(new QListWidget)
    , m_dbgrdSystemSet(new DictionaryGrid(this, deleteKey == DeleteKey::CtrlDeleteAsks, m_splitter))
    , m_gridMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("frmsysparaset"));
    setWindowTitle(QStringLiteral("系统基本参数设置"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);

    m_dxsbSysSet->setObjectName(QStringLiteral("dxsbSysSet"));
    buildSideBar();

    auto *grid = gridOf(m_dbgrdSystemSet);
    grid->setObjectName(QStringLiteral("dbgrdSystemSet"));
    // setModel creates the selection model, so the currentRowChanged connection below has to come
    // after it to reach the one in use.
    grid->setModel(&m_dstSystemSet);
    grid->setItemDelegate(new ColumnWidthDelegate(m_dstSystemSet, grid));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->setMinimumWidth(18);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    if (deleteKey == DeleteKey::CtrlDeleteAsks)
        grid->setToolTip(QStringLiteral("Ctrl+Delete删除记录"));
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { gridRowChanged(current); });
    // A current row moved by the data set is selected in the grid again with the cursor's column
    // kept; skipped while m_syncing, as the action in progress selects the row itself.
    connect(&m_dstSystemSet, &TDictionaryDataSet::currentChanged, this, [this] {
        if (!m_syncing)
            showCurrentRow(m_dbgrdSystemSet->currentIndex().column());
    });

    m_gridMenu->addAction(QStringLiteral("删除当前纪录"), this, &Tfrmsysparaset::deleteRecordClick);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &pos) { m_gridMenu->popup(grid->viewport()->mapToGlobal(pos)); });

    m_splitter->addWidget(m_dxsbSysSet);
    m_splitter->addWidget(grid);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setSizes({SideBarWidth, ClientWidth - SideBarWidth});
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Shows the first dictionary; with an empty list the call returns at its range check and the
    // data set stays inactive.
    dxsbSysSetItemClick(0);
}

int Tfrmsysparaset::execute(TdmMain &dm, MessageSeam &messages, const QList<Dictionary> &dictionaries,
                            DeleteKey deleteKey, QWidget *parent)
{
    // The dialog lives on the stack for the whole modal run; the result of the seam's ExecDialog
    // is returned as is.
    Tfrmsysparaset dialog(dm, messages, dictionaries, deleteKey, parent);
    return messages.ExecDialog(dialog);
}

void Tfrmsysparaset::buildSideBar()
{
    m_items->setObjectName(QStringLiteral("dxsbSysSetItems"));
    m_items->setViewMode(QListView::IconMode);
    m_items->setFlow(QListView::TopToBottom);
    m_items->setWrapping(false);
    m_items->setMovement(QListView::Static);
    m_items->setIconSize(QSize(32, 32));
    m_items->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const Dictionary &dictionary : std::as_const(m_dictionaries)) {
        auto *item = new QListWidgetItem(CommandIcon(dictionary.glyph + dictionary.caption), dictionary.caption);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        item->setSizeHint(QSize(SideBarWidth - 24, 58));
        m_items->addItem(item);
    }
    m_dxsbSysSet->addItem(m_items, QStringLiteral("系统字典定义"));
    // m_current is set before dxsbSysSetItemClick calls setCurrentRow, so the signal that call
    // raises matches m_current and does not switch again; row -1 is ignored.
    connect(m_items, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_current)
            dxsbSysSetItemClick(row);
    });
}

QString Tfrmsysparaset::newRecordNumber()
{
    // Uses m_dsttemp as scratch so the grid's data set is not disturbed; m_current must be a valid
    // dictionary index.
    return NewDictionaryNo(m_dsttemp, m_dictionaries.at(m_current));
}

void Tfrmsysparaset::dxsbSysSetItemClick(int index)
{
    if (index < 0 || index >= m_dictionaries.size())
        return;
    // Text still in a cell editor is written into the data set first, so the post below saves it.
    gridOf(m_dbgrdSystemSet)->commitOpenEditor();
    {
        // m_syncing stays set for the whole switch, so the row changes the data set makes are not
        // fed back through gridRowChanged.
        const QScopedValueRollback<bool> guard(m_syncing, true);
        // Switching saves a pending row as it stands (an untouched new row
        // is dropped); one the server refuses is dropped without a word.
        try {
            m_dstSystemSet.post();
        } catch (const DbError &error) {
            TraceRefusal("pending row dropped", error);
            m_dstSystemSet.cancel();
        }
        m_current = index;
        if (m_items->currentRow() != index)
            m_items->setCurrentRow(index);
        try {
            // setDictionary closes the data set, so after a refused open no rows of the previous
            // dictionary remain; the refusal is reported and m_current already names the new
            // dictionary.
            m_dstSystemSet.setDictionary(m_dictionaries.at(index));
            m_dstSystemSet.open();
            // An empty dictionary gets one numbered row at once, so there is a row to type into.
            if (m_dstSystemSet.rowCount() == 0)
                m_dstSystemSet.appendRecord(newRecordNumber());
        } catch (const DbError &error) {
            ReportRefusal(m_messages, error);
        }
    }
    QTableView *grid = m_dbgrdSystemSet;
    // A column 40 pixels wide by its contents becomes 80; one of 120 stays 120.
    grid->resizeColumnsToContents();
    for (int c = 0; c < m_dstSystemSet.columnCount(); ++c)
        grid->setColumnWidth(c, qMax(grid->columnWidth(c), MinColumnWidth));
    showCurrentRow(0);
}

void Tfrmsysparaset::showCurrentRow(int column)
{
    const QScopedValueRollback<bool> guard(m_syncing, true);
    const int row = m_dstSystemSet.recNo();
    QTableView *grid = m_dbgrdSystemSet;
    if (row < 0) {
        grid->selectionModel()->clearCurrentIndex();
        return;
    }
    // The column is clamped to the existing columns: with 3 columns, 5 becomes 2 and -1 (no
    // current cell) becomes 0.
    const QModelIndex index = m_dstSystemSet.index(row, qBound(0, column, m_dstSystemSet.columnCount() - 1));
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    grid->scrollTo(index);
}

void Tfrmsysparaset::gridRowChanged(const QModelIndex &current)
{
    // Changes made while m_syncing, cleared cells and moves within the same row leave the data
    // set's row alone.
    if (m_syncing || !current.isValid() || current.row() == m_dstSystemSet.recNo())
        return;
    try {
        // setRecNo saves a pending change of the row being left before it moves.
        m_dstSystemSet.setRecNo(current.row());
    } catch (const DbError &error) {
        // The refused row stays current and keeps what was typed.
        ReportRefusal(m_messages, error);
        showCurrentRow(current.column());
        // A mouse press selects the clicked cell after this; select the
        // refused row again once it has.
        QMetaObject::invokeMethod(
            this, [this, column = current.column()] { showCurrentRow(column); }, Qt::QueuedConnection);
    }
}

bool Tfrmsysparaset::startRow(int row)
{
    gridOf(m_dbgrdSystemSet)->commitOpenEditor();
    // The column is noted first, to put the cursor back on it when the change is refused.
    const int column = m_dbgrdSystemSet->currentIndex().column();
    try {
        const QScopedValueRollback<bool> guard(m_syncing, true);
        // Saved first, so that its number counts for the next one.
        m_dstSystemSet.post();
        m_dstSystemSet.insertRecord(row, newRecordNumber());
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
        showCurrentRow(column);
        // No row is added; the previous row stays current with what was typed.
        return false;
    }
    // The new row is shown with the cursor on its number column.
    showCurrentRow(0);
    return true;
}

void Tfrmsysparaset::appendRecord()
{
    if (m_dstSystemSet.active())
        startRow(m_dstSystemSet.rowCount());
}

void Tfrmsysparaset::insertRecord()
{
    // A new row goes before the current one; with no current row (recNo -1) it goes at the top.
    if (m_dstSystemSet.active())
        startRow(qMax(0, m_dstSystemSet.recNo()));
}

void Tfrmsysparaset::dbgrdSystemSetEnter()
{
    gridOf(m_dbgrdSystemSet)->commitOpenEditor();
    const QModelIndex current = m_dbgrdSystemSet->currentIndex();
    if (!current.isValid()) {
        appendRecord();
        return;
    }
    // Before the last column Enter moves one cell right in the same row, so no save follows: with
    // 3 columns, Enter in column 1 goes to column 2, and in column 2 appends a row.
    if (current.column() < m_dstSystemSet.columnCount() - 1) {
        const QScopedValueRollback<bool> guard(m_syncing, true);
        m_dbgrdSystemSet->selectionModel()->setCurrentIndex(current.siblingAtColumn(current.column() + 1),
                                                            QItemSelectionModel::ClearAndSelect);
        return;
    }
    appendRecord();
}

void Tfrmsysparaset::deleteRecordClick()
{
    gridOf(m_dbgrdSystemSet)->commitOpenEditor();
    if (m_dstSystemSet.recNo() < 0)
        return;
    const int column = m_dbgrdSystemSet->currentIndex().column();
    try {
        const QScopedValueRollback<bool> guard(m_syncing, true);
        m_dstSystemSet.deleteCurrent();
    } catch (const DbError &error) {
        // The refusal text is built with InUseMessage and shown in a plain box; the row stays.
        ReportRefusal(m_messages, error, RefusalText(error, InUseMessage), RefusalBox::Plain);
    }
    // The selection is restored either way, on the row now current after the delete or on the row
    // that stayed.
    showCurrentRow(column);
}

void Tfrmsysparaset::deleteRecordAsked()
{
    // The question is asked only when there is a current row; answering no deletes nothing.
    if (m_dstSystemSet.recNo() < 0 || !m_messages.AskConfirm(DeleteQuestion))
        return;
    deleteRecordClick();
}

void Tfrmsysparaset::reject()
{
    gridOf(m_dbgrdSystemSet)->commitOpenEditor();
    const int column = m_dbgrdSystemSet->currentIndex().column();
    // Only a change holding something typed asks; a new row left as it was made lets the dialog
    // close without a question.
    if (m_dstSystemSet.typed()) {
        if (!m_messages.AskConfirm(QStringLiteral("输入的记录还没有保存，保存后关闭吗？")))
            return;
        try {
            const QScopedValueRollback<bool> guard(m_syncing, true);
            m_dstSystemSet.post();
        } catch (const DbError &error) {
            // A refused save keeps the dialog open on the row as typed.
            ReportRefusal(m_messages, error);
            showCurrentRow(column);
            return;
        }
    }
    QDialog::reject();
}

void Tfrmsysparaset::cancelRecord()
{
    gridOf(m_dbgrdSystemSet)->commitOpenEditor();
    const int column = m_dbgrdSystemSet->currentIndex().column();
    {
        const QScopedValueRollback<bool> guard(m_syncing, true);
        // cancel drops a new row or gives an edited row its loaded values back; the cursor then
        // keeps its column.
        m_dstSystemSet.cancel();
    }
    showCurrentRow(column);
}

} // namespace orvo

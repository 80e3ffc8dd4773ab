/*
 * A list screen built from one read-only grid over one data set. The constructor binds the table
 * view to m_dstgrid, widens unsized columns after each opening and passes the record count on to
 * the status bar. Opening, rereading, sorting and jumping to a key all go through the data set and
 * catch DbError, so a refusal is shown through the screen's messages and does not escape.
 * FormCreate opens the stored statement before gating the commands. popup() stays null until
 * setCommands has run, so the export and history items can only be added after that.
 */
#include "common/kit/flatlistscreen.h"

#include "common/data/dberror.h"
#include "common/frame/navigator.h"
#include "common/kit/listexport.h"
#include "common/kit/recordhistory.h"
#include "common/records/saving.h"
#include "common/grid/gridtools.h"
#include "common/ui/messageseam.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

namespace {

// Only these first rows are measured, so a long list costs no more to open.
constexpr int MeasuredRows = 40;
constexpr int WidestUnsized = 40; // in GBK characters: twenty Chinese ones

// Columns the screen gives no width are widened to the rows read first (the
// first page, read anyway), up to twenty Chinese characters, so that a name
// shows whole on opening. Never narrower than they are.
void widenUnsizedColumns(QTableView &grid, const TDataSet &list)
{
    const QList<TField> fields = list.fields();
    const QAbstractItemModel *model = grid.model();
    const int rows = std::min(model->rowCount(), MeasuredRows);
    // Bounded by both the field list and the model, so fields.at(column) and the model index stay
    // in range.
    const int columns = std::min(int(fields.size()), model->columnCount());
    const QFontMetrics metrics = grid.fontMetrics();
    const int widest = ColumnPixels(grid, WidestUnsized);
    for (int column = 0; column < columns; ++column) {
        // A column the screen sized itself (displayWidth > 0) or a hidden one keeps its width.
        if (fields.at(column).displayWidth > 0 || grid.isColumnHidden(column))
            continue;
        const int current = grid.columnWidth(column);
        // Starting from the current width means the measured result never comes out narrower.
        int wanted = current;
        for (int row = 0; row < rows; ++row) {
            const QString text = model->index(row, column).data().toString().trimmed();
            // Each text gets 12 pixels of margin beyond its advance.
            wanted = std::max(wanted, metrics.horizontalAdvance(text) + 12);
        }
        // Example with a cap of 300: current 80 and text needing 450 gives min(450, max(300, 80))
        // = 300. Current 400 and text 450 gives min(450, 400) = 400, so a column already past the
        // cap keeps its width but does not grow.
        grid.setColumnWidth(column, std::min(wanted, std::max(widest, current)));
    }
}

} // namespace

FlatListScreen::FlatListScreen(const ScreenContext &context, const QString &menuTitle, const QString &queryTable,
                               QWidget *parent)
    : ListScreen(context, menuTitle, parent)
    , m_queryTable(queryTable)
    , m_grid(new QTableView(this))
{
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height is the font height plus 6 pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &FlatListScreen::sortByTitle);
    BindView(m_dstgrid, m_grid);
    // Widening runs after every opening, so rows from a new statement or sort are measured too.
    connect(&m_dstgrid, &TDataSet::afterOpen, this, [this] { widenUnsizedColumns(*m_grid, m_dstgrid); });
    connect(&m_dstgrid, &TDataSet::recordCountKnown, this, [this](int count) { reportRecordCount(count); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

// Deleting a child also removes it from its parent, so QWidget's own cleanup will not delete the
// grid a second time.
FlatListScreen::~FlatListScreen()
{
    // The grid reads the data set, which goes before the widget's children.
    delete m_grid;
}

void FlatListScreen::setCommands(ScreenCommands *commands, const ScreenCommands::Layout &layout)
{
    // The base stores the command table first, so popup() is non-null for the export item below.
    ListScreen::setCommands(commands, layout);
    commands->attachPopup(m_grid);
    AddListExportItem(popup(), this, m_dstgrid, m_context.messages);
}

void FlatListScreen::btnexportClick()
{
    ExportListToFile(this, m_dstgrid, m_context.messages);
}

void FlatListScreen::setRecordHistory(const RecordTable &table, const QString &modifyCode, const QString &titleField)
{
    // The lambda runs when the item is chosen; an empty optional means no request, and the guard
    // has already shown its message.
    AddRecordHistoryItem(popup(), m_context.navigator, [this, table, modifyCode, titleField] {
        std::optional<RecordHistoryRequest> request;
        if (!RequireCurrentRow(m_dstgrid, m_context.messages, ModifyGuard))
            return request;
        // The key is read as text from the current row. The restore callback rereads the list and
        // keeps that row current.
        const QString key = m_dstgrid.value(table.keyColumn).toString();
        request = RecordHistoryOf(table, key, modifyCode, [this, key] { rereadKeeping(key); });
        // With a title field, the dialog title reads "key title", for example "1001 Acme".
        if (!titleField.isEmpty())
            request->title = QStringLiteral("%1 %2").arg(key, m_dstgrid.value(titleField).toString());
        TakeListLayout(m_dstgrid, *request);
        return request;
    });
}

void FlatListScreen::FormCreate()
{
    openList(m_openingStatement);
    setcontrol(m_context.permissions);
}

void FlatListScreen::openList(const QString &sql, const QVariantList &params)
{
    // A failure at any of the three steps is reported and not rethrown.
    try {
        m_dstgrid.close();
        m_dstgrid.setCommandText(sql, params);
        m_dstgrid.open();
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
}

bool FlatListScreen::showRecord(const QVariant &key)
{
    // rowOfKey needs key fields, so a list without them, or a closed one, reports false.
    if (!m_dstgrid.active() || m_dstgrid.keyFields().isEmpty())
        return false;
    try {
        // The key is passed as a one-element list, so only a single-column key matches.
        const int row = m_dstgrid.rowOfKey({key});
        if (row < 0)
            return false;
        m_dstgrid.setRecNo(row);
        return true;
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
        return false;
    }
}

void FlatListScreen::btnrefreshClick()
{
    rereadKeeping();
}

void FlatListScreen::rereadKeeping(const QVariant &key)
{
    // The key is chosen in order: the given one, else the current row's key values, else none
    // (recNo < 0 means no current row). It is captured before reopen reads the rows again.
    const QVariantList keyValues = key.isValid() ? QVariantList{key}
                                   : m_dstgrid.recNo() >= 0 ? m_dstgrid.keyValuesAt(m_dstgrid.recNo())
                                                            : QVariantList{};
    try {
        m_dstgrid.reopen();
        if (!keyValues.isEmpty() && !m_dstgrid.keyFields().isEmpty()) {
            const int row = m_dstgrid.rowOfKey(keyValues);
            // If the key is not found, the row left current by reopen stays.
            if (row >= 0)
                m_dstgrid.setRecNo(row);
        }
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
}

void FlatListScreen::btnqryClick()
{
    // The result is not used; the query dialog reopens the data set itself.
    UniversalQuery(m_dstgrid, m_queryTable, m_context.messages, this);
}

void FlatListScreen::btnfitClick()
{
    AutoFitColumns(m_dstgrid, m_grid, GridKind::Enhanced);
}

void FlatListScreen::btndspClick()
{
    DefineDisplayFields(m_dstgrid, m_context.messages, this);
}

void FlatListScreen::sortByTitle(int column)
{
    if (!m_dstgrid.active())
        return;
    const QList<SortKey> current = m_dstgrid.sortKeys();
    // Clicking a new column sorts ascending. Clicking the column that is sorted ascending sorts it
    // descending, and a third click sorts it ascending again. Only one sort key is kept.
    const bool again = !current.isEmpty() && current.first().column == column
                       && current.first().order == Qt::AscendingOrder;
    const Qt::SortOrder order = again ? Qt::DescendingOrder : Qt::AscendingOrder;
    try {
        m_dstgrid.sortBy({{column, order}});
        // The indicator is set only after sortBy succeeded, so the header never shows a sort that
        // failed.
        m_grid->horizontalHeader()->setSortIndicatorShown(true);
        m_grid->horizontalHeader()->setSortIndicator(column, order);
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
}

const RowGuardTexts FlatListScreen::ModifyGuard{QStringLiteral("记录机没有打开，请打开记录集！"), {}};
const RowGuardTexts FlatListScreen::DeleteGuard{QStringLiteral("没有打开记录机,不能删除记录!"),
                                                QStringLiteral("没有选择需要删除的记录,请选择记录!")};

void FlatListScreen::setLeftPanel(QWidget *panel, int width, int minimumWidth)
{
    // The grid moves into the splitter beside the panel, and the splitter goes into the screen's
    // vertical layout.
    auto *splitter = new QSplitter(this);
    panel->setMinimumWidth(minimumWidth);
    splitter->addWidget(panel);
    splitter->addWidget(m_grid);
    // The panel can be collapsed only when no minimum width was asked for.
    splitter->setChildrenCollapsible(minimumWidth == 0);
    // The stretch factor on the grid (index 1) gives it any extra width on resize; {width, 1000}
    // sets the starting split.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({width, 1000});
    layout()->addWidget(splitter);
}

std::optional<QSqlRecord> FlatListScreen::rowToModify(const RowGuardTexts &texts)
{
    if (!RequireCurrentRow(m_dstgrid, m_context.messages, texts))
        return std::nullopt;
    return m_dstgrid.currentRecord();
}

std::optional<QSqlRecord> FlatListScreen::rowToDelete(const QString &question, const RowGuardTexts &texts)
{
    if (!RequireCurrentRow(m_dstgrid, m_context.messages, texts))
        return std::nullopt;
    // Declining the question also yields nullopt, so a caller cannot tell a refusal from a cancel.
    if (!m_context.messages.AskConfirm(question))
        return std::nullopt;
    return m_dstgrid.currentRecord();
}

} // namespace orvo

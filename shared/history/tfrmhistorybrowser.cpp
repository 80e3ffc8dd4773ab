/*
 * Lists every change history entry the operator may read in a grid, with filters for operator,
 * table and date range, and offers a purge of old entries. FormCreate has to run after
 * construction: it loads the readable tables and the operator list into the combo boxes, then
 * opens the list. btnqryClick takes its statement from listStatement, which wraps
 * HistoryListStatement with caption columns, and reopens the data set bound to the grid.
 * btnpurgeClick asks for a day, confirms, calls PurgeHistory and queries again.
 */
#include "shared/history/tfrmhistorybrowser.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/grid/gridtools.h"
#include "common/ui/messageseam.h"
#include "common/widgets/optionaldateedit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace orvo::history {

namespace {

// The rows a screen reads fit a first look; longer lists are paged.
constexpr int MeasuredRows = 60;

} // namespace

TfrmHistoryBrowser::TfrmHistoryBrowser(TdmMain &dm, MessageSeam &messages, const Permissions &permissions,
                                       QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_permissions(permissions)
    , m_purgeDay(QDate::currentDate().addYears(-1))
    , m_dstgrid(dm)
    , m_login(new QComboBox(this))
    , m_table(new QComboBox(this))
    , m_from(new OptionalDateEdit(this))
    , m_to(new OptionalDateEdit(this))
    , m_btnpurge(new QPushButton(QStringLiteral("清除历史..."), this))
    , m_count(new QLabel(this))
    , m_grid(new QTableView(this))
{
    setObjectName(QStringLiteral("TfrmHistoryBrowser"));
    setWindowTitle(QStringLiteral("修改历史"));
    resize(1180, 660);
    m_login->setObjectName(QStringLiteral("cbxlogin"));
    m_table->setObjectName(QStringLiteral("cbxtable"));
    m_btnpurge->setObjectName(QStringLiteral("btnpurge"));
    m_grid->setObjectName(QStringLiteral("dbgrid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // Rows are keyed by id, the same column the list is sorted on.
    m_dstgrid.setKeyFields({QStringLiteral("id")});
    BindView(m_dstgrid, m_grid);

    auto *query = new QPushButton(QStringLiteral("查询"), this);
    query->setObjectName(QStringLiteral("btnqry"));
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("操作员:"), this));
    filters->addWidget(m_login);
    filters->addWidget(new QLabel(QStringLiteral("内容:"), this));
    filters->addWidget(m_table);
    filters->addWidget(new QLabel(QStringLiteral("从:"), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("到:"), this));
    filters->addWidget(m_to);
    filters->addWidget(query);
    filters->addStretch();
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_btnpurge, QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnclose"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_count);
    bottom->addWidget(buttons, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);
    connect(query, &QPushButton::clicked, this, &TfrmHistoryBrowser::btnqryClick);
    connect(m_btnpurge, &QPushButton::clicked, this, &TfrmHistoryBrowser::btnpurgeClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The count label follows each open of the data set, so both a query and a purge update it.
    connect(&m_dstgrid, &TDataSet::afterOpen, this,
            [this] { m_count->setText(QStringLiteral("共有：%1条记录").arg(m_dstgrid.recordCount())); });
    // The purge button is enabled only with right 2001005, which btnpurgeClick checks again before
    // acting.
    m_btnpurge->setEnabled(m_permissions.holds(QStringLiteral("2001005")));
}

TfrmHistoryBrowser::~TfrmHistoryBrowser()
{
    // The grid reads the data set, which goes before the widget's children.
    delete m_grid;
}

void TfrmHistoryBrowser::FormCreate()
{
    try {
        // The readable tables limit both the table choices and the list statement; if this read
        // throws, m_readable stays empty and the error is shown.
        m_readable = ReadableTables(m_dm, m_permissions);
        // Each combo box starts with an 'all' item whose data is an empty string, which filter
        // passes on as no filter.
        m_login->addItem(QStringLiteral("（全部）"), QString());
        QSqlQuery logins = m_dm.exec(QStringLiteral("SELECT czy FROM czyjl ORDER BY czy"));
        while (logins.next())
            m_login->addItem(logins.value(0).toString(), logins.value(0).toString());
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error, QStringLiteral("不能读取修改历史！"));
    }
    // Added outside the try, so the table box offers the 'all' item even after a read failure.
    m_table->addItem(QStringLiteral("（全部）"), QString());
    for (const QString &table : std::as_const(m_readable))
        m_table->addItem(TableCaption(table), table);
    // Opens the list with the initial, unfiltered choices.
    btnqryClick();
}

HistoryFilter TfrmHistoryBrowser::filter() const
{
    // The 'all' items give empty strings here, so those parts do not filter.
    return {m_login->currentData().toString(), m_table->currentData().toString(), m_from->value(), m_to->value()};
}

void TfrmHistoryBrowser::setFilter(const HistoryFilter &filter)
{
    // A value not in the list makes findData return -1, which falls back to index 0, the 'all'
    // item.
    m_login->setCurrentIndex(std::max(0, m_login->findData(filter.login)));
    m_table->setCurrentIndex(std::max(0, m_table->findData(filter.table)));
    m_from->setValue(filter.from);
    m_to->setValue(filter.to);
}

QString TfrmHistoryBrowser::listStatement(QVariantList &values) const
{
    QVariantList filterValues;
    const QString inner = HistoryListStatement(m_dm, filter(), m_readable, filterValues);
    // Captions of the tables and operations as the list shows them.
    QString tableCase = QStringLiteral("tablename");
    if (!m_readable.isEmpty()) {
        tableCase = QStringLiteral("CASE tablename");
        for (const QString &table : m_readable) {
            // Two placeholders per table: readable {a, b} gives WHEN ? THEN ? WHEN ? THEN ? with
            // values a, caption of a, b, caption of b.
            tableCase += QStringLiteral(" WHEN ? THEN ?");
            values << table << TableCaption(table);
        }
        tableCase += QStringLiteral(" ELSE tablename END");
    }
    // The filter values go after the caption values because the inner statement's placeholders
    // follow the CASE in the final text; the other order would bind each value to the wrong
    // placeholder.
    values << filterValues;
    return QStringLiteral("SELECT id, czsj, czy, %1 AS nr, recordkey, "
                          "CASE op WHEN 'I' THEN '新增' WHEN 'D' THEN '删除' ELSE '修改' END AS czlx, "
                          "field, oldvalue, newvalue FROM (%2) h")
        .arg(tableCase, inner);
}

void TfrmHistoryBrowser::btnqryClick()
{
    QVariantList values;
    const QString sql = listStatement(values);
    // The data set is closed before its command is replaced.
    m_dstgrid.close();
    m_dstgrid.setCommandText(sql, values);
    static const QList<std::pair<const char *, const char *>> labels{
        {"id", "序号"},     {"czsj", "时间"},  {"czy", "操作员"},     {"nr", "内容"},    {"recordkey", "编号"},
        {"czlx", "操作"},   {"field", "字段"}, {"oldvalue", "原值"}, {"newvalue", "新值"},
    };
    try {
        // Sorted on column 0, id, descending, so the newest entries come first.
        m_dstgrid.openSorted({SortKey{0, Qt::DescendingOrder}});
        // Column captions are set again after each open.
        for (const auto &[column, label] : labels)
            m_dstgrid.setFieldLabel(QString::fromLatin1(column), QString::fromUtf8(label));
        AutoFitColumns(m_dstgrid, m_grid, GridKind::Standard, MeasuredRows);
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error, QStringLiteral("不能读取修改历史！"));
    }
}

void TfrmHistoryBrowser::btnpurgeClick()
{
    // The slot is public, so the right is checked here even though the button is disabled without
    // it.
    if (!m_permissions.holds(QStringLiteral("2001005"))) {
        m_messages.ShowError(QStringLiteral("没有清除日志的权限！"));
        return;
    }
    QDialog ask(this);
    ask.setObjectName(QStringLiteral("TfrmPurgeHistory"));
    ask.setWindowTitle(QStringLiteral("清除修改历史"));
    auto *day = new QDateEdit(m_purgeDay, &ask);
    day->setObjectName(QStringLiteral("dtpbefore"));
    day->setCalendarPopup(true);
    day->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    auto *layout = new QVBoxLayout(&ask);
    layout->addWidget(new QLabel(QStringLiteral("清除此日期以前的修改历史:"), &ask));
    layout->addWidget(day);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    // Cancel returns here and leaves m_purgeDay unchanged.
    if (m_messages.ExecDialog(ask) != QDialog::Accepted)
        return;
    // The chosen day becomes the next proposal, even if the confirmation below is declined.
    m_purgeDay = day->date();
    const QString dayText = m_purgeDay.toString(QStringLiteral("yyyy-MM-dd"));
    if (!m_messages.AskConfirm(QStringLiteral("确认要清除%1以前的全部修改历史吗？清除后不能恢复。").arg(dayText)))
        return;
    qint64 removed = 0;
    // PurgeHistory shows its own refusal; the list is then not queried again.
    if (!PurgeHistory(m_dm, m_messages, m_purgeDay, removed))
        return;
    m_messages.ShowInfo(QStringLiteral("已清除%1以前的修改历史%2条。").arg(dayText).arg(removed));
    // Queries again so the grid and the count reflect the removed entries.
    btnqryClick();
}

} // namespace orvo::history

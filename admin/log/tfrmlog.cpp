#include "admin/log/tfrmlog.h"

#include "admin/log/tfrmfilter.h"
#include "common/data/dberror.h"
#include "common/grid/autofit.h"
#include "common/grid/gridbinding.h"
#include "common/ui/messageseam.h"

#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

namespace orvo::admin {

namespace {

// The columns are fitted on the rows a screen holds, not on every row of a
// long log, which would have to be read whole for it.
constexpr int FittedRows = 2 * RowWindow::PageRows;

QString menuText(QString name)
{
    // "&" would become a shortcut mark and vanish from the caption.
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

TfrmLog::TfrmLog(const ScreenContext &context, QWidget *parent)
    : ListScreen(context, QStringLiteral("操作日志"), parent)
    , m_qryLog(context.dm, this)
    , m_grdLog(new QTableView(this))
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("TfrmLog"));
    setWindowTitle(QStringLiteral("操作日志"));
    // No tool bar; the merged menu offers the popup's fixed items to those
    // who do not think of the right mouse button. The popup is built anew at
    // every opening (buildPopup).
    setCommands(new ScreenCommands(this,
                                   {
                                       {"refresh", "刷新数据", &TfrmLog::refreshData},
                                       {"filter", "筛选数据", &TfrmLog::filterData},
                                       {"cancelFilter", "取消筛选", &TfrmLog::cancelFilter},
                                   }),
                {{}, {"refresh", "filter", "cancelFilter"}, {}});

    m_grdLog->setObjectName(QStringLiteral("grdLog"));
    m_grdLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdLog->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdLog->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grdLog->verticalHeader()->setDefaultSectionSize(m_grdLog->fontMetrics().height() + 6);
    connect(m_grdLog, &QWidget::customContextMenuRequested, this, [this](const QPoint &where) {
        const std::unique_ptr<QMenu> popup = buildPopup();
        popup->exec(m_grdLog->viewport()->mapToGlobal(where));
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grdLog);

    m_qryLog.setKeyFields({LogKeyField});
    m_qryLog.setFieldLabel(QStringLiteral("czy"), QStringLiteral("操作员"));
    m_qryLog.setFieldLabel(QStringLiteral("jsjm"), QStringLiteral("计算机名"));
    m_qryLog.setFieldLabel(QStringLiteral("czsj"), QStringLiteral("操作时间"));
    m_qryLog.setFieldLabel(QStringLiteral("cznr"), QStringLiteral("操作内容"));
    m_qryLog.setFieldVisible(LogKeyField, false);
    BindView(m_qryLog, m_grdLog);
    connect(&m_qryLog, &TDataSet::afterOpen, this, &TfrmLog::fitColumns);
}

TfrmLog::~TfrmLog() = default;

void TfrmLog::FormCreate()
{
    openRows();
}

void TfrmLog::openRows()
{
    m_qryLog.setCommandText(LogRowsStatement(m_context.dm, m_filter), m_filter.params());
    try {
        // Operator, then time: the columns czy (0) and czsj (2) of the statement.
        m_qryLog.openSorted({SortKey{0, Qt::AscendingOrder}, SortKey{2, Qt::AscendingOrder}});
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
}

void TfrmLog::fitColumns()
{
    AutoFitColumns(m_qryLog, m_grdLog, GridKind::Standard, FittedRows);
}

std::unique_ptr<QMenu> TfrmLog::buildPopup()
{
    auto popup = std::make_unique<QMenu>();
    popup->setObjectName(QStringLiteral("pmLog"));
    commands()->fill(popup.get(), {QStringLiteral("refresh"), QStringLiteral("filter"), QStringLiteral("cancelFilter")});
    QStringList operators;
    try {
        operators = LogOperators(m_context.dm);
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
    if (!operators.isEmpty())
        popup->addSeparator();
    for (const QString &name : std::as_const(operators)) {
        QAction *item = popup->addAction(menuText(name));
        item->setData(name);
        connect(item, &QAction::triggered, this, [this, name] { chooseOperator(name); });
    }
    return popup;
}

void TfrmLog::refreshData()
{
    m_filter.clear();
    openRows();
}

void TfrmLog::filterData()
{
    QStringList computers;
    try {
        computers = LogComputers(m_context.dm);
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
        return;
    }
    TfrmFilter dialog(computers, m_clock(), this);
    if (m_context.messages.ExecDialog(dialog) != QDialog::Accepted)
        return;
    m_filter.narrowToTime(dialog.beginTime(), dialog.endTime(), dialog.computerName());
    openRows();
}

void TfrmLog::cancelFilter()
{
    if (!m_filter.active())
        return;
    m_filter.clear();
    openRows();
}

void TfrmLog::chooseOperator(const QString &name)
{
    m_filter.chooseOperator(name);
    openRows();
}

} // namespace orvo::admin

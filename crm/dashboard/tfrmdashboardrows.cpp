/*
 * Lists the rows behind one dashboard figure. The screen opens on a statement that returns no
 * rows. showRows takes a DrillDown, sets the column labels for its target, and opens its bound
 * statement. After each open, showTotal writes the row count and, for an amount figure, the sums
 * of its column per currency.
 */
#include "crm/dashboard/tfrmdashboardrows.h"

#include "common/data/dberror.h"
#include "common/grid/listsum.h"
#include "common/ui/messageseam.h"
#include "crm/sales/salestore.h"

#include <QLabel>
#include <QLayout>

namespace orvo::crm {

namespace {

// Sale-line columns, with prices and totals shown as money and no key fields.
void setUpLines(TDataSet &list)
{
    static const QList<std::pair<const char *, const char *>> labels{
        {"idnum", "单据编号"}, {"prodname", "产品名称"}, {"prodtype", "产品类型"}, {"price", "单价"},
        {"num", "数量"},       {"zh", "折扣"},           {"hs", "合计"},         {"currency", "货币种类"},
    };
    for (const auto &[column, label] : labels)
        list.setFieldLabel(QString::fromLatin1(column), QString::fromUtf8(label));
    list.setFieldFormat(QStringLiteral("price"), FieldFormat::Money);
    list.setFieldFormat(QStringLiteral("hs"), FieldFormat::Money);
    list.setKeyFields({});
}

// Activity columns, keyed by idnum.
void setUpActivities(TDataSet &list)
{
    static const QList<std::pair<const char *, const char *>> labels{
        {"idnum", "活动编号"},  {"cidnum", "客户编号"}, {"subject", "主题"},   {"actiontype", "活动类型"},
        {"begintime", "开始时间"}, {"endtime", "结束时间"}, {"person", "联系人"}, {"employee", "员工"},
        {"addr", "地点"},       {"content", "内容"},    {"bz", "备注信息"},
    };
    for (const auto &[column, label] : labels)
        list.setFieldLabel(QString::fromLatin1(column), QString::fromUtf8(label));
    list.setKeyFields({QStringLiteral("idnum")});
}

ScreenCommands::Layout commandLayout()
{
    const QStringList bars{"refresh", "|", "fit", "displayFields"};
    return {bars, bars, bars};
}

} // namespace

TfrmDashboardRows::TfrmDashboardRows(const ScreenContext &context, QWidget *parent)
    : FlatListScreen(context, QStringLiteral("经营分析明细"), QStringLiteral("saleinfo"), parent)
    , m_total(new QLabel(this))
{
    setObjectName(QStringLiteral("TfrmDashboardRows"));
    setWindowTitle(QStringLiteral("经营分析明细"));
    m_total->setObjectName(QStringLiteral("lblTotal"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout()->addWidget(m_total);
    // Opened empty; showRows gives it the rows of a figure.
    SetUpSaleList(dstgrid());
    // "1 = 0" gives saleinfo's columns with no rows until showRows opens a figure.
    setOpeningStatement(QStringLiteral("SELECT * FROM saleinfo WHERE 1 = 0"));
    setCommands(new ScreenCommands(this,
                                   {
                                       {"refresh", "刷新...", &TfrmDashboardRows::btnrefreshClick},
                                       {"fit", "自适应列宽", &TfrmDashboardRows::btnfitClick},
                                       {"displayFields", "自定义显示字段", &TfrmDashboardRows::btndspClick},
                                   }),
                commandLayout());
    // The total is recomputed on every open, refresh included.
    connect(&dstgrid(), &TDataSet::afterOpen, this, &TfrmDashboardRows::showTotal);
}

void TfrmDashboardRows::showRows(const DrillDown &drill)
{
    m_drill = drill;
    setWindowTitle(QStringLiteral("经营分析明细：%1").arg(drill.title));
    // Every target other than sale lines and activities uses the sale list's setup.
    switch (drill.target) {
    case DrillTarget::SaleLines: setUpLines(dstgrid()); break;
    case DrillTarget::Activities: setUpActivities(dstgrid()); break;
    default: SetUpSaleList(dstgrid()); break;
    }
    openList(drill.statement, drill.params);
}

void TfrmDashboardRows::showTotal()
{
    QString text = QStringLiteral("%1：共 %2 条").arg(m_drill.title).arg(dstgrid().recordCount());
    // An empty sumColumn means the figure is a count, so only the row count is shown.
    if (!m_drill.sumColumn.isEmpty()) {
        try {
            // Sale lines keep their currency in "currency" and the other targets in "coltype"; the
            // sums are grouped by that column. On a refusal the text keeps only the count.
            const QString currencyColumn = m_drill.target == DrillTarget::SaleLines ? QStringLiteral("currency")
                                                                                    : QStringLiteral("coltype");
            text += QStringLiteral("，合计 %1").arg(CurrencySumsText(ListSumsBy(dstgrid(), m_drill.sumColumn, currencyColumn)));
        } catch (const DbError &error) {
            ReportRefusal(context().messages, error);
        }
    }
    m_total->setText(text);
}

} // namespace orvo::crm

#include "crm/fees/tfrmfareman.h"

#include "common/frame/navigator.h"
#include "common/ui/messageseam.h"
#include "crm/fees/feestore.h"
#include "crm/fees/tfareinfofrm.h"

namespace orvo::crm {

namespace {

ScreenCommands::Layout commandLayout()
{
    return {{"add", "modify", "delete", "|", "refresh", "|", "query", "displayFields", "fit", "|", "toCustomers"},
            {"add", "modify", "delete", "refresh", "|", "query", "displayFields", "fit", "|", "toCustomers"},
            {"refresh", "|", "add", "modify", "delete", "|", "query", "displayFields", "fit", "|", "toCustomers"}};
}

} // namespace

Tfrmfareman::Tfrmfareman(const ScreenContext &context, QWidget *parent)
    : FlatListScreen(context, QStringLiteral("费用管理"), QStringLiteral("fareinfo_view"), parent)
{
    setObjectName(QStringLiteral("Tfrmfareman"));
    setWindowTitle(QStringLiteral("费用信息管理"));
    setOpeningStatement(NewestFeesStatement());
    SetUpFeeList(dstgrid());
    setCommands(new ScreenCommands(this,
                                   {
                                       {"add", "费用项目登记", &Tfrmfareman::btnnewClick, "1905001"},
                                       {"modify", "费用信息修改", &Tfrmfareman::btnmodClick, "1905002"},
                                       {"delete", "费用信息删除", &Tfrmfareman::btndelClick, "1905003"},
                                       {"refresh", "刷新", &Tfrmfareman::btnrefreshClick},
                                       {"query", "万能查询", &Tfrmfareman::btnqryClick},
                                       {"displayFields", "自定义显示字段", &Tfrmfareman::btndspClick},
                                       {"fit", "自适应列款", &Tfrmfareman::btnfitClick},
                                       {"toCustomers", "转到客户管理", &Tfrmfareman::btntocustermClick},
                                   }),
                commandLayout());
    setRecordHistory(FeeRecords(), QStringLiteral("1905002"), QStringLiteral("subject"));
    setJumps({{QStringLiteral("toCustomers"), Jumps::Customers}});
}

void Tfrmfareman::btnnewClick()
{
    TfareinfoFrm dialog(context(), TfareinfoFrm::Add, this);
    if (context().messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadKeeping(dialog.savedNumber());
}

void Tfrmfareman::btnmodClick()
{
    const std::optional<QSqlRecord> fee = rowToModify();
    if (!fee)
        return;
    TfareinfoFrm dialog(context(), TfareinfoFrm::Modify, this);
    dialog.fillFrom(*fee);
    if (context().messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadKeeping(dialog.savedNumber());
}

void Tfrmfareman::btndelClick()
{
    const std::optional<QSqlRecord> fee = rowToDelete(QStringLiteral("确认要删除当前的费用记录!"));
    if (fee && DeleteFee(context().dm, context().messages, *fee))
        rereadKeeping();
}

void Tfrmfareman::btntocustermClick()
{
    if (context().navigator)
        context().navigator->jump(Jumps::Customers);
}

} // namespace orvo::crm

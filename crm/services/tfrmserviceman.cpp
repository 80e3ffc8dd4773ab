/*
 * Runs a flat list screen over every serviceinfo row. Add and modify open TServiceFrm and reread
 * the list only when the dialog is accepted, keeping the saved number current. Delete goes through
 * DeleteService and rereads only on success. Modify and the record history are given the same code
 * string.
 */
#include "crm/services/tfrmserviceman.h"

#include "common/ui/messageseam.h"
#include "crm/services/servicestore.h"
#include "crm/services/tservicefrm.h"

namespace orvo::crm {

namespace {

ScreenCommands::Layout commandLayout()
{
    // The first two layouts share this list, and the third starts with refresh. "|" entries are
    // separators.
    const QStringList bars{"add", "modify", "delete", "|", "query", "fit", "displayFields", "|", "refresh"};
    return {bars, bars, {"refresh", "|", "add", "modify", "delete", "|", "query", "fit", "displayFields"}};
}

} // namespace

Tfrmserviceman::Tfrmserviceman(const ScreenContext &context, QWidget *parent)
    : FlatListScreen(context, QStringLiteral("服务管理"), QStringLiteral("serviceinfo"), parent)
{
    setObjectName(QStringLiteral("Tfrmserviceman"));
    setWindowTitle(QStringLiteral("服务信息管理"));
    setOpeningStatement(AllServicesStatement());
    SetUpServiceList(dstgrid());
    setCommands(new ScreenCommands(this,
                                   {
                                       {"add", "服务信息登记", &Tfrmserviceman::btnnewClick, "1906001"},
                                       {"modify", "服务信息修改", &Tfrmserviceman::btnmodClick, "1906002"},
                                       {"delete", "删除服务信息", &Tfrmserviceman::btndelClick, "1906003"},
                                       {"query", "万能查询", &Tfrmserviceman::btnqryClick},
                                       {"fit", "自适应列宽", &Tfrmserviceman::btnfitClick},
                                       {"displayFields", "自定义显示字段", &Tfrmserviceman::btndspClick},
                                       {"refresh", "刷新", &Tfrmserviceman::btnrefreshClick},
                                   }),
                commandLayout());
    setRecordHistory(ServiceRecords(), QStringLiteral("1906002"), QStringLiteral("subject"));
}

void Tfrmserviceman::btnnewClick()
{
    // A cancelled dialog leaves the list untouched.
    TServiceFrm dialog(context(), TServiceFrm::Add, this);
    if (context().messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadKeeping(dialog.savedNumber());
}

void Tfrmserviceman::btnmodClick()
{
    // When rowToModify gives nothing, no dialog opens.
    const std::optional<QSqlRecord> service = rowToModify();
    if (!service)
        return;
    TServiceFrm dialog(context(), TServiceFrm::Modify, this);
    // Filled before exec, so the dialog opens showing the stored values.
    dialog.fillFrom(*service);
    if (context().messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadKeeping(dialog.savedNumber());
}

void Tfrmserviceman::btndelClick()
{
    // rowToDelete is given the confirmation text. The list is reread only when a row came back and
    // its delete succeeded.
    const std::optional<QSqlRecord> service = rowToDelete(QStringLiteral("确认要删除当前的客户的活动记录!"));
    if (service && DeleteService(context().dm, context().messages, *service))
        rereadKeeping();
}

} // namespace orvo::crm

/*
 * Runs the contract list screen: a FlatListScreen over the contract table that opens on
 * NewestContractsStatement and wires eight commands to this class's slots. Adding and modifying
 * both run TContractinfoFrm, and only an accepted dialog rereads the grid, keeping the saved
 * number. Deleting goes through rowToDelete's confirmation and rereads only when DeleteContract
 * returns true. The customers jump is registered with setJumps and also reachable from its own
 * command.
 */
#include "crm/contracts/tfrmcontractman.h"

#include "common/frame/navigator.h"
#include "common/ui/messageseam.h"
#include "crm/contracts/contractstore.h"
#include "crm/contracts/tcontractinfofrm.h"

namespace orvo::crm {

namespace {

ScreenCommands::Layout commandLayout()
{
    // The same list is used for the first two layouts. The third layout moves "refresh" to the
    // front. "|" entries separate groups.
    const QStringList bars{"add", "modify", "delete", "|", "refresh", "|", "query", "fit", "displayFields", "|",
                           "toCustomers"};
    return {bars, bars,
            {"refresh", "|", "add", "modify", "delete", "|", "query", "fit", "displayFields", "|", "toCustomers"}};
}

} // namespace

Tfrmcontractman::Tfrmcontractman(const ScreenContext &context, QWidget *parent)
    : FlatListScreen(context, QStringLiteral("合同管理"), QStringLiteral("contractinfo"), parent)
{
    setObjectName(QStringLiteral("Tfrmcontractman"));
    setWindowTitle(QStringLiteral("合同管理"));
    setOpeningStatement(NewestContractsStatement());
    SetUpContractList(dstgrid());
    // Only add, modify and delete carry a code string. Modify's "1907002" is passed again to
    // setRecordHistory below.
    setCommands(new ScreenCommands(this,
                                   {
                                       {"add", "合同信息登记", &Tfrmcontractman::btnnewClick, "1907001"},
                                       {"modify", "合同信息修改", &Tfrmcontractman::btnmodClick, "1907002"},
                                       {"delete", "合同信息删除", &Tfrmcontractman::btndelClick, "1907003"},
                                       {"refresh", "刷新...", &Tfrmcontractman::btnrefreshClick},
                                       {"query", "万能查询", &Tfrmcontractman::btnqryClick},
                                       {"fit", "自适应列宽", &Tfrmcontractman::btnfitClick},
                                       {"displayFields", "自定义显示字段", &Tfrmcontractman::btndspClick},
                                       {"toCustomers", "转到相关客户", &Tfrmcontractman::btntocustomClick},
                                   }),
                commandLayout());
    setRecordHistory(ContractRecords(), QStringLiteral("1907002"), QStringLiteral("subject"));
    setJumps({{QStringLiteral("toCustomers"), Jumps::Customers}});
}

void Tfrmcontractman::btnnewClick()
{
    // The dialog lives on the stack, so savedNumber is read before it is destroyed.
    TContractinfoFrm dialog(context(), TContractinfoFrm::Add, this);
    if (context().messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadKeeping(dialog.savedNumber());
}

void Tfrmcontractman::btnmodClick()
{
    // When rowToModify gives no row, no dialog opens.
    const std::optional<QSqlRecord> contract = rowToModify();
    if (!contract)
        return;
    TContractinfoFrm dialog(context(), TContractinfoFrm::Modify, this);
    // The row is filled in before the dialog is shown, so modify mode starts from the stored
    // values.
    dialog.fillFrom(*contract);
    if (context().messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadKeeping(dialog.savedNumber());
}

void Tfrmcontractman::btndelClick()
{
    const std::optional<QSqlRecord> contract = rowToDelete(QStringLiteral("确认要删除当前的合同记录!"));
    // After a delete there is no number to keep, so rereadKeeping gets no argument.
    if (contract && DeleteContract(context().dm, context().messages, *contract))
        rereadKeeping();
}

void Tfrmcontractman::btntocustomClick()
{
    // The navigator may be null, and then the command does nothing.
    if (context().navigator)
        context().navigator->jump(Jumps::Customers);
}

} // namespace orvo::crm

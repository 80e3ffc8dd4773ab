/*
 * Add-employee dialog with choice-only lists. Each OK that passes the checks inserts one employee,
 * records that employee's number and clears the person fields for the next one; the dialog itself
 * never accepts.
 */
#include "admin/staff/tfrmemployeeadd.h"

#include "common/ui/messageseam.h"

#include <QLineEdit>

namespace orvo::admin {

TfrmEmployeeAdd::TfrmEmployeeAdd(TdmMain &dm, MessageSeam &messages, QWidget *parent)
    : EmployeeDialog(dm, messages, QStringLiteral("增加职员"), Lists::ChoiceOnly, parent)
{
    setObjectName(QStringLiteral("TfrmEmployeeAdd"));
    edtName()->setFocus();
}

void TfrmEmployeeAdd::btnOKClick()
{
    if (!checked())
        return;
    EmployeeValues values = typedValues();
    // A failed insert returns with every typed value still in place, and m_lastStored is
    // unchanged.
    if (!InsertEmployee(dm(), messages(), values))
        return;
    m_lastStored = values.ygbh;
    // The other fields keep their values for the next employee.
    resetPerson();
    edtName()->setFocus();
    messages().ShowInfo(QStringLiteral("增加职员成功，请继续！"));
}

} // namespace orvo::admin

/*
 * Edit dialog for one employee number. It reads the row once while being built and keeps it as
 * m_asRead. On OK it hands the typed values and that record to UpdateEmployee, and accepts only
 * when the update succeeds.
 */
#include "admin/staff/tfrmemployeeedit.h"

#include "common/data/dberror.h"
#include "common/ui/messageseam.h"

#include <QLineEdit>

namespace orvo::admin {

TfrmEmployeeEdit::TfrmEmployeeEdit(TdmMain &dm, MessageSeam &messages, const QString &ygbh, QWidget *parent)
    : EmployeeDialog(dm, messages, QStringLiteral("修改职员"), Lists::FreeText, parent)
    , m_ygbh(ygbh)
{
    setObjectName(QStringLiteral("TfrmEmployeeEdit"));
    try {
        // A read error is reported and leaves m_asRead empty, so the dialog opens with its start
        // values.
        m_asRead = ReadEmployee(dm, ygbh);
    } catch (const DbError &error) {
        ReportRefusal(messages, error);
    }
    // A row gone meanwhile leaves the start values; saving then says so.
    if (!m_asRead.isEmpty())
        showValues(EmployeeFromRecord(m_asRead));
    edtName()->setFocus();
}

void TfrmEmployeeEdit::btnOKClick()
{
    if (!checked())
        return;
    EmployeeValues values = typedValues();
    // The number always comes from the constructor, so whatever was typed cannot change which row
    // is updated.
    values.ygbh = m_ygbh;
    if (UpdateEmployee(dm(), messages(), values, m_asRead))
        accept();
}

} // namespace orvo::admin

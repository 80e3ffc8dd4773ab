#pragma once

#include "admin/staff/employeedialog.h"

#include <QSqlRecord>

namespace orvo::admin {

// "修改职员": one employee's row, written back on OK unless another
// workstation changed or deleted it meanwhile. The photo is not touched.
class TfrmEmployeeEdit : public EmployeeDialog
{
    Q_OBJECT
public:
    TfrmEmployeeEdit(TdmMain &dm, MessageSeam &messages, const QString &ygbh, QWidget *parent = nullptr);

public slots:
    void btnOKClick() override;

private:
    QString m_ygbh;
    QSqlRecord m_asRead;
};

} // namespace orvo::admin

#pragma once

#include "admin/staff/employeedialog.h"

namespace orvo::admin {

// "增加职员": stays open after each save so that a series of similar
// employees can be entered; the user leaves it with "取消(&C)".
class TfrmEmployeeAdd : public EmployeeDialog
{
    Q_OBJECT
public:
    TfrmEmployeeAdd(TdmMain &dm, MessageSeam &messages, QWidget *parent = nullptr);

    // The number of the last employee stored; empty before the first.
    QString lastStored() const { return m_lastStored; }

public slots:
    void btnOKClick() override;

private:
    QString m_lastStored;
};

} // namespace orvo::admin

#pragma once

#include <QString>

namespace orvo {

// Who is logged in; set by the login routine, read by every screen.
struct Session
{
    QString LoginOperator;
    QString LoginEmployeeNo;
    QString LoginEmployeeName;

    void clear()
    {
        LoginOperator.clear();
        LoginEmployeeNo.clear();
        LoginEmployeeName.clear();
    }
};

} // namespace orvo

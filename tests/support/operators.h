#pragma once

#include <QString>
#include <QStringList>

namespace orvo {
class TdmMain;
}

namespace orvo::test {

// The employee every seeded operator belongs to unless told otherwise.
inline const QString SeededEmployeeNo = QStringLiteral("00000001");
inline const QString SeededEmployeeName = QStringLiteral("王丽");

// An operator `login` (a row of czyjl) for employee `employeeNo`, holding
// `codes`. The employee is made as "王丽" when it is not there yet. No server
// login is made: tests that connect as the operator add one themselves.
void SeedOperator(TdmMain &dm, const QString &login, const QStringList &codes = {},
                  const QString &employeeNo = SeededEmployeeNo);
// Grants `codes` to an operator that exists.
void GrantCodes(TdmMain &dm, const QString &login, const QStringList &codes);

} // namespace orvo::test

#include "tests/support/operators.h"

#include "common/data/dmmain.h"

namespace orvo::test {

void SeedOperator(TdmMain &dm, const QString &login, const QStringList &codes, const QString &employeeNo)
{
    dm.exec(QStringLiteral("INSERT INTO rsxx (ygbh, xm) VALUES (?, ?) ON CONFLICT DO NOTHING"),
            {employeeNo, SeededEmployeeName});
    dm.exec(QStringLiteral("INSERT INTO czyjl (czy, glygbh) VALUES (?, ?)"), {login, employeeNo});
    GrantCodes(dm, login, codes);
}

void GrantCodes(TdmMain &dm, const QString &login, const QStringList &codes)
{
    for (const QString &code : codes)
        dm.exec(QStringLiteral("INSERT INTO czyqx VALUES (?, ?)"), {login, code});
}

} // namespace orvo::test

#include "common/data/sqlname.h"

#include <QRegularExpression>

namespace orvo {

bool IsPlainSqlName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace orvo

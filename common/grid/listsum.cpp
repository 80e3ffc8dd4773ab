#include "common/grid/listsum.h"

#include "common/data/dataset.h"
#include "common/data/dmmain.h"

namespace orvo {

Money ListSum(TDataSet &list, const QString &column)
{
    if (!list.active())
        return {};
    // The column is the program's own, never a typed name.
    const TDataSet::Statement listed = list.openedStatement();
    const QVariant sum = list.dm().selectValue(
        QStringLiteral("SELECT SUM(%1) FROM (%2) listed").arg(column, listed.sql), listed.params);
    return Money::fromField(sum).value_or(Money());
}

} // namespace orvo

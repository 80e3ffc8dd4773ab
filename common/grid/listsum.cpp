/*
 * Sums a money column over every row a data set's opened statement selects, by wrapping that
 * statement as a subquery on the server. The result is one total or one total per currency value,
 * and the sums can then be shown as text with each currency in front.
 */
#include "common/grid/listsum.h"

#include "common/data/dataset.h"
#include "common/data/dmmain.h"

#include <QSqlQuery>
#include <QStringList>

namespace orvo {

Money ListSum(TDataSet &list, const QString &column)
{
    if (!list.active())
        return {};
    // The column is the program's own, never a typed name.
    const TDataSet::Statement listed = list.openedStatement();
    const QVariant sum = list.dm().selectValue(
        QStringLiteral("SELECT SUM(%1) FROM (%2) listed").arg(column, listed.sql), listed.params);
    // When fromField gives no value, the sum is returned as zero.
    return Money::fromField(sum).value_or(Money());
}

QList<std::pair<QString, Money>> ListSumsBy(TDataSet &list, const QString &column, const QString &byColumn)
{
    QList<std::pair<QString, Money>> sums;
    if (!list.active())
        return sums;
    // Both columns are the program's own, never typed names.
    const TDataSet::Statement listed = list.openedStatement();
    // NULL currencies are folded to '' both in the select and in the grouping, so rows without a
    // currency form one group with an empty name; ORDER BY 1 sorts the groups by that name.
    QSqlQuery rows = list.dm().exec(QStringLiteral("SELECT COALESCE(%2, ''), SUM(%1) FROM (%3) listed "
                                                   "GROUP BY COALESCE(%2, '') ORDER BY 1")
                                        .arg(column, byColumn, listed.sql),
                                    listed.params);
    while (rows.next())
        sums.append({rows.value(0).toString(), Money::fromField(rows.value(1)).value_or(Money())});
    return sums;
}

QString CurrencyAmountText(const QString &currency, Money amount)
{
    if (currency.isEmpty())
        return amount.toDisplayText();
    // The ￥ sign is stripped so a named currency is not shown with two signs, giving "美元 350.00".
    return currency + QLatin1Char(' ') + amount.toDisplayText().remove(QStringLiteral("￥"));
}

QString CurrencySumsText(const QList<std::pair<QString, Money>> &sums)
{
    if (sums.isEmpty())
        return Money().toDisplayText();
    QStringList parts;
    for (const auto &[currency, amount] : sums)
        parts << CurrencyAmountText(currency, amount);
    return parts.join(QStringLiteral("；"));
}

} // namespace orvo

#pragma once

#include <QString>
#include <QVariant>

#include <compare>
#include <optional>

namespace orvo {

// An amount of money as the database keeps it: whole units of 1/10 000, so
// that sums and round trips are exact (a binary double would turn 0.1 + 0.2
// into 0.30000000000000004). Amounts go to the server as decimal text and
// come back as decimal text (PostgreSQL numeric) or as a double that is
// rounded to the nearest unit (SQLite stores NUMERIC as REAL; exact up to
// some 900 000 000 000).
class Money
{
public:
    static constexpr qint64 UnitsPerYuan = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { return Money(units); }

    // "1234.5", "-0.30", "1,234.50", "￥1,234.50", "+7"; at most four
    // decimals. Empty or anything else: no value.
    static std::optional<Money> parse(const QString &text);
    // A value read from the database: NULL is no value; text, integers and
    // doubles are read as described above.
    static std::optional<Money> fromField(const QVariant &value);

    qint64 units() const { return m_units; }
    // Plain decimal text with the four stored decimals ("-1234.5000"): what
    // is bound and what a text field is filled with.
    QString toDecimalText() const;
    // The text an edit field shows: the decimal text without trailing
    // zeros beyond the cents ("1234.50", "0.125").
    QString toEditText() const;
    // "￥#,##0.00": thousands separated, rounded half away from zero to the
    // cent ("￥1,234.50", "-￥0.30", "￥0.00").
    QString toDisplayText() const;

    friend constexpr Money operator+(Money a, Money b) { return Money(a.m_units + b.m_units); }
    friend constexpr Money operator-(Money a, Money b) { return Money(a.m_units - b.m_units); }
    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr auto operator<=>(Money a, Money b) = default;

private:
    constexpr explicit Money(qint64 units)
        : m_units(units)
    {
    }
    qint64 m_units = 0;
};

// The display text of a money field value; empty for NULL or a value that is
// no amount.
QString MoneyDisplayText(const QVariant &value);

} // namespace orvo

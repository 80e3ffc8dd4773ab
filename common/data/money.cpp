#include "common/data/money.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace orvo {

namespace {

constexpr int Decimals = 4;

// Digits of a non-negative amount in units, with `decimals` of them after
// the point (units already rounded to that many).
QString unsignedText(qint64 units, int decimals)
{
    QString digits = QString::number(units).rightJustified(Decimals + 1, QLatin1Char('0'));
    const QString whole = digits.left(digits.size() - Decimals);
    const QString fraction = digits.right(Decimals).left(decimals);
    return decimals > 0 ? whole + QLatin1Char('.') + fraction : whole;
}

QString withThousands(const QString &whole)
{
    QString grouped;
    for (int i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += whole.at(i);
    }
    return grouped;
}

// Half away from zero, to the cent.
qint64 roundedToCents(qint64 units)
{
    const qint64 step = Money::UnitsPerYuan / 100;
    const qint64 magnitude = units < 0 ? -units : units;
    const qint64 rounded = (magnitude + step / 2) / step * step;
    return units < 0 ? -rounded : rounded;
}

} // namespace

std::optional<Money> Money::parse(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([+-]?)\\s*[￥¥]?\\s*(\\d{1,3}(?:,\\d{3})+|\\d*)(?:\\.(\\d{0,4}))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(2).remove(QLatin1Char(','));
    const QString fraction = match.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // 15 digits before the point keep the units inside 64 bits.
    if (whole.size() > 15)
        return std::nullopt;
    const qint64 units = (whole.isEmpty() ? 0 : whole.toLongLong()) * UnitsPerYuan
                         + fraction.leftJustified(Decimals, QLatin1Char('0')).toLongLong();
    return Money(match.captured(1) == QLatin1String("-") ? -units : units);
}

std::optional<Money> Money::fromField(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double scaled = std::round(value.toDouble() * UnitsPerYuan);
        if (!std::isfinite(scaled) || std::fabs(scaled) > double(std::numeric_limits<qint64>::max() / 2))
            return std::nullopt;
        return Money(qint64(scaled));
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Money(value.toLongLong() * UnitsPerYuan);
    default:
        return parse(value.toString());
    }
}

QString Money::toDecimalText() const
{
    const QString digits = unsignedText(m_units < 0 ? -m_units : m_units, Decimals);
    return m_units < 0 ? QLatin1Char('-') + digits : digits;
}

QString Money::toEditText() const
{
    QString text = toDecimalText();
    // Keep two decimals; drop further zeros.
    while (text.endsWith(QLatin1Char('0')) && text.size() - text.indexOf(QLatin1Char('.')) > 3)
        text.chop(1);
    return text;
}

QString Money::toDisplayText() const
{
    const qint64 cents = roundedToCents(m_units);
    const QString digits = unsignedText(cents < 0 ? -cents : cents, 2);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString text = QStringLiteral("￥") + withThousands(digits.left(point)) + digits.mid(point);
    return cents < 0 ? QLatin1Char('-') + text : text;
}

QString MoneyDisplayText(const QVariant &value)
{
    const std::optional<Money> amount = Money::fromField(value);
    return amount ? amount->toDisplayText() : QString();
}

} // namespace orvo

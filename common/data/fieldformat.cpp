#include "common/data/fieldformat.h"

#include "common/data/money.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace orvo {

namespace {

bool looksLikeIsoDateTime(const QString &text)
{
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?$"));
    return iso.match(text).hasMatch();
}

QString dateTimeText(const QDateTime &when)
{
    if (when.time() == QTime(0, 0))
        return when.date().toString(QStringLiteral("yyyy-MM-dd"));
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

QDateTime FieldDateTime(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString();
    if (!looksLikeIsoDateTime(text))
        return {};
    return QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
}

QString FieldDisplayText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    case QMetaType::QString: {
        const QString text = value.toString();
        if (looksLikeIsoDateTime(text)) {
            const QDateTime when = FieldDateTime(text);
            if (when.isValid())
                return dateTimeText(when);
        }
        return text;
    }
    default:
        return value.toString();
    }
}

QString FieldDisplayText(const QVariant &value, FieldFormat format)
{
    switch (format) {
    case FieldFormat::Money:
        return MoneyDisplayText(value);
    case FieldFormat::Percent:
        return value.isNull() ? QString() : QStringLiteral("％") + FieldDisplayText(value);
    case FieldFormat::YesNo:
        // An integer on SQLite, a boolean or "1"/"0" elsewhere: toBool reads them all.
        return value.isNull() ? QString() : value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case FieldFormat::Plain:
        break;
    }
    return FieldDisplayText(value);
}

} // namespace orvo

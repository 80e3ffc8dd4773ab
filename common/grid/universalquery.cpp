#include "common/grid/universalquery.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/sqlname.h"
#include "common/records/execwithlog.h"
#include "common/grid/tfrmqueryok.h"
#include "common/ui/messageseam.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace orvo {

namespace {

enum class ValueKind { Text, Number, Boolean, Date, Time, DateTime, None };

ValueKind KindOf(QMetaType::Type type)
{
    switch (type) {
    case QMetaType::QString:
        return ValueKind::Text;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return ValueKind::Number;
    case QMetaType::Bool:
        return ValueKind::Boolean;
    case QMetaType::QDate:
        return ValueKind::Date;
    case QMetaType::QTime:
        return ValueKind::Time;
    case QMetaType::QDateTime:
        return ValueKind::DateTime;
    default:
        return ValueKind::None;
    }
}

const QString Like = QStringLiteral("LIKE");

std::optional<QVariant> ParseNumber(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok);
    if (ok)
        return QVariant(whole);
    const double real = t.toDouble(&ok);
    if (ok && std::isfinite(real))
        return QVariant(real);
    return std::nullopt;
}

std::optional<QDate> ParseDate(const QString &text)
{
    const QString t = text.trimmed();
    for (const QString &format : {QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy.M.d"),
                                  QStringLiteral("yyyy年M月d日"), QStringLiteral("yyyyMMdd")}) {
        const QDate date = QDate::fromString(t, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

std::optional<QTime> ParseTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const QString &format : {QStringLiteral("H:m:s.zzz"), QStringLiteral("H:m:s"), QStringLiteral("H:m")}) {
        const QTime time = QTime::fromString(t, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// A date alone means its midnight.
std::optional<QDateTime> ParseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype split = t.indexOf(QRegularExpression(QStringLiteral("[T ]")));
    const std::optional<QDate> date = ParseDate(split < 0 ? t : t.left(split));
    if (!date)
        return std::nullopt;
    if (split < 0)
        return QDateTime(*date, QTime(0, 0));
    const std::optional<QTime> time = ParseTime(t.mid(split + 1));
    if (!time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

std::optional<bool> ParseBoolean(const QString &text)
{
    const QString t = text.trimmed();
    static const QStringList no{QStringLiteral("False"), QStringLiteral("0"), QStringLiteral("否")};
    static const QStringList yes{QStringLiteral("True"), QStringLiteral("1"), QStringLiteral("是")};
    if (no.contains(t, Qt::CaseInsensitive))
        return false;
    if (yes.contains(t, Qt::CaseInsensitive))
        return true;
    return std::nullopt;
}

// A value without a trailing percent sign matches anywhere in the text; one
// that ends in a percent sign (blanks aside) is taken as the user's own pattern.
QString LikePattern(const QString &value)
{
    qsizetype end = value.size();
    while (end > 0 && value.at(end - 1).isSpace())
        --end;
    if (end > 0 && value.at(end - 1) == QLatin1Char('%'))
        return value;
    return QLatin1Char('%') + value + QLatin1Char('%');
}

} // namespace

QStringList QueryOperators()
{
    return {QStringLiteral("="),
            QStringLiteral("<>"),
            QStringLiteral("<"),
            QStringLiteral("<="),
            QStringLiteral(">"),
            QStringLiteral(">="),
            Like};
}

bool IsQueryableType(QMetaType::Type type)
{
    return KindOf(type) != ValueKind::None;
}

QString ConditionValueProblem(QMetaType::Type type, const QString &operation, const QString &value)
{
    const ValueKind kind = KindOf(type);
    // LIKE compares text with a pattern, so any text will do except on booleans.
    if (operation == Like && kind != ValueKind::Boolean)
        return {};
    switch (kind) {
    case ValueKind::Number:
        return ParseNumber(value) ? QString() : QStringLiteral("字段值必须是数字！");
    case ValueKind::Boolean:
        return ParseBoolean(value) ? QString() : QStringLiteral("字段值只能是“是”或“否”！");
    case ValueKind::Date:
        return ParseDate(value) ? QString() : QStringLiteral("字段值必须是日期，如 2024-01-31！");
    case ValueKind::Time:
        return ParseTime(value) ? QString() : QStringLiteral("字段值必须是时间，如 08:30！");
    case ValueKind::DateTime:
        return ParseDateTime(value) ? QString() : QStringLiteral("字段值必须是日期或日期时间，如 2024-01-31 08:30！");
    case ValueKind::Text:
    case ValueKind::None:
        break;
    }
    return {};
}

namespace {

// The columns the screen lists, so that a query keeps them (a picture the
// screen leaves out stays out) in their order; "*" for a list whose names
// cannot be written plainly.
QString listedColumns(const TDataSet &dataSet)
{
    QStringList names;
    for (const TField &field : dataSet.fields()) {
        if (!IsPlainSqlName(field.name))
            return QStringLiteral("*");
        names << field.name;
    }
    return names.isEmpty() ? QStringLiteral("*") : names.join(QStringLiteral(", "));
}

} // namespace

ComposedQuery ComposeUniversalQuery(const TDataSet &dataSet, const QString &table,
                                    const QList<QueryCondition> &conditions)
{
    ComposedQuery query;
    // The table comes from the calling screen's code; anything else is a mistake there.
    if (!IsPlainSqlName(table)) {
        query.error = QStringLiteral("表名无效：%1").arg(table);
        return query;
    }
    const bool postgres = dataSet.dm().engine() == Engine::PostgreSQL;
    const QStringList operators = QueryOperators();
    QStringList parts;
    QVariantList values;
    for (const QueryCondition &condition : conditions) {
        const int index = dataSet.fieldIndex(condition.field);
        if (index < 0) {
            query.error = QStringLiteral("字段“%1”不存在！").arg(condition.field);
            return query;
        }
        const TField &field = dataSet.fields().at(index);
        const ValueKind kind = KindOf(field.type);
        // Names go into the statement unquoted: a quoted name that the table
        // lacks would pass on SQLite as a text constant instead of failing.
        if (kind == ValueKind::None || !IsPlainSqlName(field.name)) {
            query.error = QStringLiteral("字段“%1”不能用于查询！").arg(field.label);
            return query;
        }
        if (!operators.contains(condition.operation)) {
            query.error = QStringLiteral("运算符“%1”无效！").arg(condition.operation);
            return query;
        }
        if (const QString problem = ConditionValueProblem(field.type, condition.operation, condition.value);
            !problem.isEmpty()) {
            query.error = problem;
            return query;
        }

        const QString &column = field.name;
        QString left = column;
        QString operation = condition.operation;
        QString right = QStringLiteral("?");
        QVariant value;
        if (condition.operation == Like) {
            // SQLite's LIKE ignores the case of Latin letters; so does the same query on PostgreSQL.
            if (postgres)
                operation = QStringLiteral("ILIKE");
            if (kind != ValueKind::Text)
                left = QStringLiteral("CAST(") + column + QStringLiteral(" AS VARCHAR(50))");
            if (kind == ValueKind::Number)
                value = condition.value;
            else if (kind == ValueKind::Boolean)
                value = *ParseBoolean(condition.value) ? QStringLiteral("1") : QStringLiteral("0");
            else
                value = LikePattern(condition.value);
            // PostgreSQL reads a backslash in a pattern as an escape; SQLite does not.
            if (postgres)
                right += QStringLiteral(" ESCAPE ''");
        } else {
            switch (kind) {
            case ValueKind::Text:
                value = condition.value;
                break;
            case ValueKind::Number:
                value = *ParseNumber(condition.value);
                break;
            case ValueKind::Boolean:
                value = *ParseBoolean(condition.value) ? 1 : 0;
                break;
            // SQLite keeps dates as text in more than one spelling; its date
            // functions bring both sides to one form before comparing.
            case ValueKind::Date:
                value = *ParseDate(condition.value);
                left = postgres ? QStringLiteral("CAST(%1 AS DATE)").arg(column)
                                : QStringLiteral("date(%1)").arg(column);
                right = postgres ? QStringLiteral("?") : QStringLiteral("date(?)");
                break;
            case ValueKind::Time:
                value = *ParseTime(condition.value);
                left = postgres ? QStringLiteral("CAST(%1 AS TIME)").arg(column)
                                : QStringLiteral("time(%1)").arg(column);
                right = postgres ? QStringLiteral("?") : QStringLiteral("time(?)");
                break;
            case ValueKind::DateTime:
                value = *ParseDateTime(condition.value);
                if (!postgres) {
                    left = QStringLiteral("datetime(%1)").arg(column);
                    right = QStringLiteral("datetime(?)");
                }
                break;
            case ValueKind::None:
                break;
            }
        }
        parts << QLatin1Char('(') + left + QLatin1Char(' ') + operation + QLatin1Char(' ') + right
                     + QLatin1Char(')');
        values << value;
    }
    query.sql = QStringLiteral("select %1 from %2").arg(listedColumns(dataSet), table);
    if (!parts.isEmpty())
        query.sql += QStringLiteral(" where ") + parts.join(QStringLiteral(" AND "));
    query.values = values;
    return query;
}

bool UniversalQuery(TDataSet &dataSet, const QString &table, MessageSeam &messages, QWidget *parent)
{
    if (!dataSet.active()) {
        messages.ShowInfo(QStringLiteral("记录集没有打开，无法执行万能查询！"));
        return false;
    }
    TfrmQueryOK dialog(dataSet, messages, parent);
    if (messages.ExecDialog(dialog) != QDialog::Accepted)
        return false;
    const ComposedQuery query = ComposeUniversalQuery(dataSet, table, dialog.conditions());
    if (!query.ok()) {
        messages.ShowError(query.error);
        return false;
    }
    try {
        ReopenDataSet(dataSet, query.sql, query.values);
    } catch (const DbError &error) {
        // The data set stays closed with the refused statement until the
        // screen opens it again.
        messages.ShowError(error.serverText());
        return false;
    }
    return true;
}

} // namespace orvo

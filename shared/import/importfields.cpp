/*
 * Turns a spreadsheet's header row and cells into field values for an import. MapImportHeaders
 * pairs each column with a field by normalised heading, and prefers the header text the user last
 * saved with SaveMapping, which ReadSavedMapping reads back from one INI section per import kind.
 * ParseImportCell then converts each cell to its field's kind, and ImportDictionaries turns a
 * dictionary field's value into the dictionary's own spelling. Every call relies on the same
 * fields list, because mappings refer to fields by index.
 */
#include "shared/import/importfields.h"

#include "common/config/filelocations.h"
#include "common/config/inifile.h"
#include "common/data/dmmain.h"
#include "common/transfer/xlsxsource.h"
#include "shared/import/matchkeys.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <cmath>

namespace orvo {

namespace {

const QString MappingFile = QStringLiteral("ORVOIMPORT.INI");

QString HeaderKey(const QString &text)
{
    return NormalisedName(text);
}

// Reads a date written as year, month and day separated by "-", "/", "." or 年/月/日, optionally
// followed by a time after a space or "T", or as eight packed digits. Out-of-range parts such as
// "2024-13-01" still match but give an invalid QDate, as does text matching neither form.
QDate DateFromText(const QString &text)
{
    static const QRegularExpression parts(QStringLiteral(R"(^(\d{4})\s*[-/.年]\s*(\d{1,2})\s*[-/.月]\s*(\d{1,2})\s*日?(?:[ T].*)?$)"));
    const QRegularExpressionMatch match = parts.match(text);
    if (match.hasMatch())
        return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    static const QRegularExpression compact(QStringLiteral(R"(^(\d{4})(\d{2})(\d{2})$)"));
    const QRegularExpressionMatch packed = compact.match(text);
    if (packed.hasMatch())
        return QDate(packed.captured(1).toInt(), packed.captured(2).toInt(), packed.captured(3).toInt());
    return {};
}

} // namespace

ImportMapping MapImportHeaders(const QVariantList &header, const QList<ImportFieldSpec> &fields,
                               const QHash<QString, QString> &saved, QStringList &problems)
{
    ImportMapping mapping;
    // Maps the normalised heading, column name and aliases of each field to its index. The first
    // field to claim a key keeps it, so an alias shared by two fields goes to the earlier one.
    QHash<QString, int> byName;
    for (int f = 0; f < fields.size(); ++f) {
        const ImportFieldSpec &field = fields.at(f);
        for (const QString &name : QStringList{field.heading, field.column} + field.aliases)
            if (!byName.contains(HeaderKey(name)))
                byName.insert(HeaderKey(name), f);
    }
    // Maps the normalised saved header text to a field index. It is consulted before byName, so a
    // saved choice overrides a heading match. If two fields saved the same header, the later field
    // wins.
    QHash<QString, int> savedByHeader;
    for (int f = 0; f < fields.size(); ++f)
        if (saved.contains(fields.at(f).column))
            savedByHeader.insert(HeaderKey(saved.value(fields.at(f).column)), f);
    for (int column = 0; column < header.size(); ++column) {
        const QString text = header.at(column).toString().trimmed();
        mapping.headers.append(text);
        const QString key = HeaderKey(text);
        int field = text.isEmpty() ? -1 : savedByHeader.value(key, byName.value(key, -1));
        // A field already taken by an earlier column keeps that column. The later column is
        // reported and left at -1, so fieldOfColumn never holds a field twice and columnOf stays
        // unambiguous.
        if (field >= 0 && mapping.fieldOfColumn.contains(field)) {
            problems.append(QStringLiteral("第%1列“%2”与第%3列对应同一个字段“%4”，只用第%3列。")
                                .arg(SheetColumnName(column), text, SheetColumnName(mapping.columnOf(field)),
                                     fields.at(field).heading));
            field = -1;
        }
        mapping.fieldOfColumn.append(field);
    }
    return mapping;
}

QHash<QString, QString> ReadSavedMapping(const QString &kind, const QList<ImportFieldSpec> &fields)
{
    const TIniFile ini(ConfigFilePath(MappingFile));
    QHash<QString, QString> saved;
    for (const ImportFieldSpec &field : fields) {
        const QString header = ini.ReadString(kind, field.column, QString());
        if (!header.isEmpty())
            saved.insert(field.column, header);
    }
    return saved;
}

void SaveMapping(const QString &kind, const QList<ImportFieldSpec> &fields, const ImportMapping &mapping)
{
    TIniFile ini(ConfigFilePath(MappingFile));
    // Every field gets a key. An unmapped field is written as an empty string, which
    // ReadSavedMapping skips, so an older saved header is cleared.
    for (int f = 0; f < fields.size(); ++f) {
        const int column = mapping.columnOf(f);
        ini.WriteString(kind, fields.at(f).column, column >= 0 ? mapping.headers.value(column) : QString());
    }
}

QVariant ParseImportCell(const QVariant &cell, const ImportFieldSpec &field, QString &error)
{
    error.clear();
    const bool textCell = cell.metaType().id() == QMetaType::QString;
    const QString text = textCell ? cell.toString().trimmed() : QString();
    // A null cell or blank text gives a null QString variant rather than an invalid one, so
    // callers can tell "empty" from "faulty". It is an error only for a required field.
    if (cell.isNull() || (textCell && text.isEmpty())) {
        if (field.required)
            error = QStringLiteral("缺少“%1”").arg(field.heading);
        return QVariant(QMetaType::fromType<QString>());
    }
    switch (field.kind) {
    case ImportFieldSpec::Kind::Text: {
        QString value;
        switch (cell.metaType().id()) {
        case QMetaType::Double:
            // Up to 15 significant digits, so a number cell holding 13800138000 becomes
            // "13800138000", not exponent form.
            value = QString::number(cell.toDouble(), 'g', 15);
            break;
        case QMetaType::QDate:
            value = cell.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            break;
        case QMetaType::QDateTime:
            value = cell.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
            break;
        case QMetaType::Bool:
            value = cell.toBool() ? QStringLiteral("是") : QStringLiteral("否");
            break;
        default:
            value = text;
        }
        if (field.maxLength > 0 && value.size() > field.maxLength) {
            error = QStringLiteral("“%1”超过%2个字（有%3个字）").arg(field.heading).arg(field.maxLength).arg(value.size());
            return {};
        }
        return value;
    }
    case ImportFieldSpec::Kind::Number:
    case ImportFieldSpec::Kind::Integer: {
        // A double cell is taken as is. A text cell is parsed with half- and full-width commas
        // removed, e.g. "1,234.5" → 1234.5. Date or bool cells fail as not a number.
        bool ok = cell.metaType().id() == QMetaType::Double;
        double number = ok ? cell.toDouble() : 0;
        if (!ok && textCell)
            number = QString(text).remove(u',').remove(u'，').toDouble(&ok);
        if (!ok || !std::isfinite(number)) {
            error = QStringLiteral("“%1”的“%2”不是数字").arg(field.heading, cell.toString().left(30));
            return {};
        }
        if (field.kind == ImportFieldSpec::Kind::Integer) {
            if (number != std::floor(number) || std::abs(number) > 2147483647.0) {
                error = QStringLiteral("“%1”的“%2”不是整数").arg(field.heading, cell.toString().left(30));
                return {};
            }
            return int(number);
        }
        return number;
    }
    case ImportFieldSpec::Kind::Date: {
        QDate date;
        if (cell.metaType().id() == QMetaType::QDate)
            date = cell.toDate();
        else if (cell.metaType().id() == QMetaType::QDateTime)
            date = cell.toDateTime().date();
        else if (cell.metaType().id() == QMetaType::Double && cell.toDouble() > 0 && cell.toDouble() < 2958466)
            date = ExcelSerialDate(cell.toDouble()).toDateTime().date();
        else
            date = DateFromText(text);
        if (!date.isValid()) {
            error = QStringLiteral("“%1”的“%2”不是日期").arg(field.heading, cell.toString().left(30));
            return {};
        }
        return date;
    }
    }
    return {};
}

namespace {

// A place name without its administrative ending, half-width and without spaces.
QString PlaceKey(const QString &name)
{
    // Chops only the first matching ending in list order, and only when at least two characters
    // remain: "北京市" → "北京", but "沙市" stays whole.
    QString key = NormalisedName(name);
    static const QStringList endings{QStringLiteral("特别行政区"), QStringLiteral("自治区"), QStringLiteral("自治州"),
                                     QStringLiteral("地区"), QStringLiteral("市"), QStringLiteral("省"), QStringLiteral("盟")};
    for (const QString &ending : endings)
        if (key.endsWith(ending) && key.size() > ending.size() + 1) {
            key.chop(ending.size());
            break;
        }
    return key;
}

} // namespace

ImportDictionaries ImportDictionaries::Read(TdmMain &dm, const QList<ImportFieldSpec> &fields)
{
    ImportDictionaries dictionaries;
    for (const ImportFieldSpec &field : fields) {
        if (field.dictionary.isEmpty())
            continue;
        // Indexing creates the entry even when the statement returns no rows, so covers() is true
        // for every field with a dictionary. Fields sharing a column share one table. dm.exec may
        // throw DbError.
        QHash<QString, QString> &names = dictionaries.m_names[field.column];
        QSet<QString> exact;
        QSqlQuery query = dm.exec(field.dictionary);
        while (query.next()) {
            const QString name = query.value(0).toString().trimmed();
            exact.insert(name);
            const QString key = PlaceKey(name);
            // Two distinct names with one key (e.g. "吉林省" and "吉林市", both "吉林") leave that key
            // mapped to an empty string. A value matching only by that key then resolves to
            // nothing.
            auto found = names.find(key);
            if (found == names.end())
                names.insert(key, name);
            else if (*found != name)
                *found = QString(); // two names read alike: only the exact one is taken
        }
        // Exact names go in after the loop under a "\x01" prefix. This keeps them apart from
        // shortened keys, so the ambiguity marker never overwrites them.
        for (const QString &name : std::as_const(exact))
            names.insert(QStringLiteral("\x01") + name, name);
    }
    return dictionaries;
}

QString ImportDictionaries::nameOf(const QString &column, const QString &value) const
{
    // The value is tried exactly as given, without trimming or normalising. Failing that, its
    // place key decides, which gives an empty result when the key is unknown or shared. An unknown
    // column also gives an empty result.
    const QHash<QString, QString> names = m_names.value(column);
    const QString exact = names.value(QStringLiteral("\x01") + value);
    return exact.isEmpty() ? names.value(PlaceKey(value)) : exact;
}

} // namespace orvo

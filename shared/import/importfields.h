#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace orvo {

class TdmMain;

// What one field of an imported record takes: its column, the heading a
// grid shows for it and other headings a file may use, the kind of value,
// the column's width, and the dictionary whose names it must be one of.
struct ImportFieldSpec
{
    enum class Kind { Text, Number, Integer, Date };
    QString column;  // as written, e.g. "custerm"; a contact person's as "linker.tel"
    QString heading; // e.g. "客户名称"
    QStringList aliases;
    Kind kind = Kind::Text;
    int maxLength = 0; // characters; 0: no limit
    bool required = false;
    QString dictionary; // a statement listing the accepted names; empty: any value
};

// The file's columns as fields: for each column of the header row the index
// of its field in `fields`, or -1. A header is matched by the field's
// heading, its aliases or its column name (spaces, width and case aside);
// the user's saved choice (field column → header text) comes first.
// `problems` gets a header naming the same field as one before it.
struct ImportMapping
{
    QList<int> fieldOfColumn;
    QStringList headers;
    int columnOf(int field) const { return int(fieldOfColumn.indexOf(field)); }
    bool maps(int field) const { return fieldOfColumn.contains(field); }
};
ImportMapping MapImportHeaders(const QVariantList &header, const QList<ImportFieldSpec> &fields,
                               const QHash<QString, QString> &saved, QStringList &problems);

// The user's mapping of one kind of import, kept in ORVOIMPORT.INI beside
// the other settings: field column → header text.
QHash<QString, QString> ReadSavedMapping(const QString &kind, const QList<ImportFieldSpec> &fields);
void SaveMapping(const QString &kind, const QList<ImportFieldSpec> &fields, const ImportMapping &mapping);

// One cell as the field's value: text trimmed, numbers from text or number
// cells, dates from date cells, Excel serial numbers or text
// ("2024-03-01", "2024/3/1", "2024年3月1日", "20240301"). An empty cell is a
// null value. On a fault the value is invalid and `error` says why in words
// that name the field ("“年收入”的“abc”不是数字").
QVariant ParseImportCell(const QVariant &cell, const ImportFieldSpec &field, QString &error);

// The names each dictionary field accepts, read once: a value is one of them
// as written, or a name without its ending "市", "省", "自治区" … ("北京" for
// "北京市") when only one name reads so. Throws DbError.
class ImportDictionaries
{
public:
    static ImportDictionaries Read(TdmMain &dm, const QList<ImportFieldSpec> &fields);
    bool covers(const QString &column) const { return m_names.contains(column); }
    // The dictionary's own name for a value, empty when there is none.
    QString nameOf(const QString &column, const QString &value) const;

private:
    QHash<QString, QHash<QString, QString>> m_names; // column → key → name ("" when two names share a key)
};

} // namespace orvo

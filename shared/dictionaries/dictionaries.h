#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace orvo {

class TDataSet;

// One column of a lookup table as the dictionary grid shows it.
struct DictionaryColumn
{
    QString name;   // column of the table
    QString header; // grid header
    int width = 0;  // characters the column holds
};

// A lookup table maintained in the dictionary dialog. The first column is
// always the entry number, the key new rows are numbered in.
struct Dictionary
{
    QString caption; // side-bar caption
    QString table;
    QList<DictionaryColumn> columns;
    QString glyph; // character drawn on the side-bar icon

    QString keyColumn() const { return columns.isEmpty() ? QString() : columns.first().name; }
    // The listed columns, in order, each under its header text.
    QString selectStatement() const;
    // The largest entry number read as a number; keys that are not all
    // digits are left out so that they cannot break the statement.
    QString maxNumberStatement() const;
};

// The thirteen dictionaries of the CRM client, in side-bar order.
QList<Dictionary> CrmDictionaries();
// The employee categories and posts of the maintenance client.
QList<Dictionary> AdminDictionaries();

// The number after `maxNumber` (NULL for an empty table): at least two
// digits, zero-padded ("01" … "99", "100").
QString NextDictionaryNumber(const QVariant &maxNumber);
// Reads the table's largest number in `dsttemp` and gives the next one.
// Throws DbError when the server refuses the statement.
QString NewDictionaryNo(TDataSet &dsttemp, const Dictionary &dictionary);

} // namespace orvo

#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace orvo::test {

// A formula cell: its text and the value the workbook last calculated.
struct Formula
{
    QString text;
    QVariant cached;
};

// One sheet of a fixture workbook: rows of cells (QString as a shared
// string, numbers, QDate/QDateTime as day numbers in a date format, bool,
// Formula); null cells are left out, and so is a row of null cells.
struct FixtureSheet
{
    QString name;
    QList<QVariantList> rows;
};

// Writes an .xlsx as spreadsheet programs write it — strings shared between
// cells, a custom date format ("yyyy年m月d日") for dates and the built-in
// one 22 for date-times — through the zip library; fatal on failure.
void WriteFixtureWorkbook(const QString &path, const QList<FixtureSheet> &sheets);

} // namespace orvo::test

Q_DECLARE_METATYPE(orvo::test::Formula)

#pragma once

#include "common/transfer/tablesource.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

#include <memory>

class QuaZip;
class QuaZipFile;

namespace orvo {

// A sheet of an .xlsx workbook, read through the packaged zip reader and Qt's
// XML stream reader, row by row: shared and inline strings, numbers, dates
// (numbers in a date format, by the workbook's 1900 or 1904 calendar),
// booleans, formulas by the values the workbook last calculated, empty cells
// as null. A row without cells, or whose cells are all empty, is no row.
class XlsxSource : public TableSource
{
public:
    // `sheet` empty: the first sheet of the workbook.
    explicit XlsxSource(const QString &path, const QString &sheet = {});
    ~XlsxSource() override;

    QStringList sheetNames() const { return m_sheetNames; }

    bool next(QVariantList &row) override;
    int rowNumber() const override { return m_rowNumber; }
    QString cellPlace(int row, int column) const override;
    int progress() const override;

private:
    QByteArray readPart(const QString &name, bool required);
    QString workbookPath();
    QString sheetPath(const QString &workbook, const QString &sheet);
    void readSharedStrings(const QByteArray &xml);
    void readStyles(const QByteArray &xml);
    QVariant cellValue(const QString &type, int style, const QString &value, const QString &place) const;
    [[noreturn]] void corrupt(const QString &what) const;
    void checkUnchanged() const;

    QString m_path;
    QString m_name;
    qint64 m_size = 0;
    QDateTime m_modified;
    std::unique_ptr<QuaZip> m_zip;
    std::unique_ptr<QuaZipFile> m_sheet;
    QXmlStreamReader m_xml;
    QStringList m_sheetNames;
    QStringList m_strings;
    QSet<int> m_dateStyles;
    bool m_date1904 = false;
    qint64 m_sheetBytes = 0;
    int m_rowNumber = 0;
    int m_rowsRead = 0;
};

// An Excel serial day number as a date (whole days) or date-time.
QVariant ExcelSerialDate(double serial, bool date1904 = false);

} // namespace orvo

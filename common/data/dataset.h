#pragma once

#include "common/data/rowwindow.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace orvo {

class TdmMain;

// One column of a data set, as the grid and the grid tools see it.
struct TField
{
    QString name;
    QString label;
    QMetaType::Type type = QMetaType::QString;
    bool visible = true;
    int displayWidth = 0; // in characters; 0 = not set
    FieldFormat format = FieldFormat::Plain;
};

// A data set over one statement on cnnMain: opened, closed and reopened by
// the screens, sorted by the server, and shown by binding a grid to model().
// With key fields it holds only the rows near what is shown (RowWindow);
// then its statement carries no ORDER BY, since the order is the sort keys
// followed by the key. Display settings (labels, visibility, order, widths)
// belong to the field names and survive reopening.
class TDataSet : public QObject
{
    Q_OBJECT
public:
    explicit TDataSet(TdmMain &dm, QObject *parent = nullptr);

    TdmMain &dm() const { return m_dm; }

    void setCommandText(const QString &sql, const QVariantList &params = {});
    QString commandText() const { return m_sql; }
    // A unique key of the rows; set before opening to read the rows in pages.
    void setKeyFields(const QStringList &names) { m_keyFields = names; }
    QStringList keyFields() const { return m_keyFields; }
    QVariantList params() const { return m_params; }

    // A rule applied to the statement at every opening (a screen's row
    // restriction): it gets the command text and its values and may add to
    // them; the command text itself stays as set.
    struct Statement
    {
        QString sql;
        QVariantList params;
    };
    using OpenFilter = std::function<Statement(const Statement &)>;
    void setOpenFilter(OpenFilter filter) { m_openFilter = std::move(filter); }
    // What the last opening ran, the filter applied.
    Statement openedStatement() const { return m_opened; }
    // The statement that reads every row in the order shown (the sort included).
    Statement listingStatement() const { return {m_window.listingSql(), m_opened.params}; }

    // Throws DbError; stays closed when the statement is refused or an
    // afterOpen or currentChanged handler throws (the exception is passed on).
    void open();
    // Opens with the rows read in this order from the start (one reading,
    // not an opening and then a sort).
    void openSorted(const QList<SortKey> &keys);
    void close();
    void reopen(); // keeps the sort and the current row where it can
    bool active() const { return m_active; }

    // Rows in display order, as counted by the server (counted now if the
    // count of a long list was still to come; recordCountKnown tells it
    // without waiting).
    int recordCount() const;
    bool isEmpty() const;
    // Counts a long list from the event loop, after a paint already queued
    // (a view calls it once it has shown the first rows).
    void countSoon() { m_window.countSoon(); }

    const QList<TField> &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const; // -1 when unknown
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    QString fieldLabel(const QString &name) const;

    void setFieldLabel(const QString &name, const QString &label);
    void setFieldVisible(const QString &name, bool visible);
    void setFieldDisplayWidth(const QString &name, int width);
    void setFieldType(const QString &name, QMetaType::Type type);
    // Money fields show as "￥#,##0.00", right-aligned.
    void setFieldFormat(const QString &name, FieldFormat format);
    // Display order by field name; names not listed follow in query order.
    void setFieldOrder(const QStringList &names);
    QStringList fieldOrder() const;

    // Current row, in display order.
    int recNo() const { return m_recNo; }
    void setRecNo(int row);
    void first();
    void next();
    bool eof() const;
    QVariant value(const QString &field) const;
    QVariant valueAt(int row, const QString &field) const;
    // A whole row, in display order.
    QSqlRecord recordAt(int row) const;
    QSqlRecord currentRecord() const { return recordAt(m_recNo); }
    // A value just saved, shown in its row without reading the rows again.
    void showSavedValue(int row, const QString &field, const QVariant &value);

    // Has the server read the rows in this order (throws DbError, and the
    // order stays as it was); the current row number stays.
    void sortBy(const QList<SortKey> &keys);
    void clearSort();
    QList<SortKey> sortKeys() const { return m_window.sortKeys(); }

    // The key field values of a row, to find it again after reopening.
    QVariantList keyValuesAt(int row) const;
    // Where the row with these key values now stands; -1 when it is gone.
    // Throws DbError.
    int rowOfKey(const QVariantList &keyValues) const { return m_window.rowOfKey(keyValues); }

    QAbstractItemModel *model() { return &m_window; }

signals:
    void afterOpen();
    void afterClose();
    // The count of the rows after an opening: at once for a list of one page,
    // after the first page has been shown for a longer one.
    void recordCountKnown(int count);
    void currentChanged(int row);

private:
    struct FieldDisplay
    {
        QString label;
        bool visible = true;
        int displayWidth = 0;
        QMetaType::Type type = QMetaType::UnknownType;
        FieldFormat format = FieldFormat::Plain;
    };

    FieldDisplay &displayOf(const QString &name);
    void rebuildFields();
    void applyLabels();

    TdmMain &m_dm;
    RowWindow m_window;
    QString m_sql;
    QStringList m_keyFields;
    QVariantList m_params;
    OpenFilter m_openFilter;
    Statement m_opened;
    bool m_active = false;
    int m_recNo = -1;
    QList<TField> m_fields;
    QHash<QString, FieldDisplay> m_display; // by lower-case field name
    QStringList m_order;                    // lower-case field names
};

} // namespace orvo

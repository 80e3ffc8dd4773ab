#pragma once

// The search index: one row per searched record with its tokens
// (searchtext.h), kept by triggers in the same transaction as every change
// of the record, on both engines; and the search that reads it, checks each
// candidate against the row itself and leaves out what the operator may not
// list.

#include "common/search/searchtext.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvo {
class TdmMain;
class Permissions;
} // namespace orvo

namespace orvo::search {

enum class Kind : char {
    Customer = 'C',
    Contact = 'L',
    Product = 'P',
    Sale = 'S',
    Contract = 'K',
    Service = 'V',
    Employee = 'E',
    BookEntry = 'B',
};

struct KindInfo
{
    Kind kind;
    QString caption;  // the group's heading
    QString table;
    QString key;      // the record's key column
    QStringList fields; // the searched columns, in the order they are shown
    QString name;     // the column that names the record
    QString detail;   // an SQL expression over t (and c, the customer) to tell rows apart
    QString date;     // a date column, or empty
    QString right;    // the screen's permission code; empty: every operator (own rows only)
};

const QList<KindInfo> &SearchKinds();
const KindInfo &SearchKind(Kind kind);

// Creates what the index needs where it is missing (tables, the triggers of
// every searched table; on PostgreSQL the character table, the routines and
// the policies), then writes every record's tokens anew. Run by the builder
// after a build and by `orvobuild --reindex`; needs the database's owner on
// PostgreSQL. Returns the number of records indexed. Throws DbError.
qint64 RebuildSearchIndex(TdmMain &dm);
// The same inside the caller's transaction (the builder's).
qint64 WriteSearchIndex(TdmMain &dm);
// Whether the database has every table the search lists (a script of other
// tables builds no index).
bool HoldsSearchedTables(TdmMain &dm);

struct SearchHit
{
    Kind kind;
    QString key;
    QString customerKey; // for customers and contact persons
    QString name;
    QString detail;
    QDate date;
    QString field;       // the text that matched
    TextMatch match;     // where in `field`
};

struct SearchRequest
{
    QString query;
    QList<Kind> kinds;     // those the client offers
    int perKind = 20;
    QString employeeNo;    // the operator's own, for the address book
};

// The kinds of `offered` whose screens `permissions` may open.
QList<Kind> KindsAllowed(const QList<Kind> &offered, const Permissions &permissions);

// Hits grouped by kind in the order of request.kinds. `cancelled` is asked
// between kinds and batches: a true answer stops with what was found.
// Unpublished customers (and their contact persons) only with 1903011.
// Throws DbError.
QList<SearchHit> RunSearch(TdmMain &dm, const SearchRequest &request, const Permissions &permissions,
                           const std::function<bool()> &cancelled = {});

} // namespace orvo::search

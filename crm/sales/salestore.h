#pragma once

#include "common/data/money.h"
#include "common/grid/masterdetailmodel.h"
#include "common/records/saving.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace orvo {
class MessageSeam;
class TDataSet;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

// One line of a sales document. Lines carry copies of the product's values,
// no link to it, and no key of their own.
struct SaleLine
{
    QString prodname;
    QString prodtype; // the product's specification
    Money price;
    int num = 1;
    int zh = 100; // the percentage of the price charged
};

// price × num × zh ÷ 100, rounded half away from zero to the 1/10 000 the
// database keeps, so the dialog shows what will be stored.
Money LineTotal(const SaleLine &line);
Money LinesTotal(const QList<SaleLine> &lines);

// A document's header (a row of saleinfo, the mark aside).
struct SaleHeader
{
    QString idnum; // empty for a new document until it is stored
    QDate saildate;
    QString subject;
    QString custerm;
    QString linker;
    QString coltype;
    QString invoicetype;
    std::optional<Money> allm;
    std::optional<Money> firstin;
    std::optional<Money> invoice;
    QString employee;
    QString bz;
};

// The three lists of the screen: successful, not successful, every document.
enum class SaleFilter { Successful, NotSuccessful, All };
// The headers of a filter: the newest 1 000 by number.
QString SalesStatement(SaleFilter filter);
// Headings, money columns and the key of the header list.
void SetUpSaleList(TDataSet &list);
// The lines under each header, read when it is expanded, in the order they
// were written, with their sum.
DetailRows SaleLineRows(const TdmMain &dm);

// The number a new document would get now (shown while it is edited; the
// stored one is taken again when it is saved).
QString ExpectedSaleNo(TdmMain &dm, const QDate &today = QDate::currentDate());

// What the user reads when a document cannot be stored.
QString SaleSaveFailedText();

// The document's header as the sales dialog writes it, the columns a value of
// its history may be restored into: not the total, which its lines make.
RecordTable SaleRecords();

// A new document: the number is taken from `today` inside the transaction
// that writes the header and its lines (once more on a key conflict), and
// the header's date is that day. No log row. On success `header.idnum`
// holds the number.
bool InsertSale(TdmMain &dm, MessageSeam &messages, SaleHeader &header, const QList<SaleLine> &lines,
                const QDate &today = QDate::currentDate());
// An existing document: the header written if nobody changed it since
// `asRead`, its lines replaced by `lines`, all in one transaction.
bool UpdateSale(TdmMain &dm, MessageSeam &messages, const SaleHeader &header, const QList<SaleLine> &lines,
                const QSqlRecord &asRead);

// The stored lines of a document, in the order they were written.
QList<SaleLine> ReadSaleLines(TdmMain &dm, const QString &idnum);

// "成交销售": the mark set with its log row; a document gone meanwhile is a
// failure without one.
bool MarkSaleSuccessful(TdmMain &dm, MessageSeam &messages, const QString &idnum);
// The document's lines and header together with the log row
// "删除单据[{subject}]"; a document gone meanwhile is a failure.
bool DeleteSale(TdmMain &dm, MessageSeam &messages, const QString &idnum, const QString &subject);

} // namespace orvo::crm

/*
 * Holds the SQL behind the sales screens: the list statement and its labels, the layout of the
 * line detail, and inserting, updating, reading, marking and deleting a sale with its lines.
 * Header values are bound in the order of HeaderColumns, so that list and headerValues must change
 * together. LineTotal computes line totals on the client for display. Both InsertSale and
 * UpdateSale write a sale's lines inside the helper that runs the header statement.
 */
#include "crm/sales/salestore.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/records/execwithlog.h"
#include "common/records/recordnumbers.h"
#include "common/records/saving.h"
#include "common/ui/messageseam.h"

#include <QSqlQuery>

#include <utility>

namespace orvo::crm {

namespace {

// The header columns the dialog writes, in the order of headerValues().
const QStringList HeaderColumns{"subject", "custerm", "linker", "coltype", "invoicetype",
                                "allm",    "firstin", "invoice", "employee", "bz"};

QVariantList headerValues(const SaleHeader &h)
{
    return {BindText(h.subject), BindText(h.custerm),  BindText(h.linker),  BindText(h.coltype),
            BindText(h.invoicetype), BindMoney(h.allm), BindMoney(h.firstin), BindMoney(h.invoice),
            BindText(h.employee), BindText(h.bz)};
}

// The line total is the database's (a generated column): never written.
// Several lines go in one statement, in their order, so that a long
// document costs a few round trips to the server, not one for each line.
void insertLines(TdmMain &dm, const QString &idnum, const QList<SaleLine> &lines)
{
    // With 250 lines this runs three statements of 100, 100 and 50 rows, each row taking six
    // placeholders in the values list; an empty list runs none.
    constexpr int LinesPerStatement = 100;
    const QString head = QStringLiteral("INSERT INTO saleinfodetail (idnum, prodname, prodtype, price, num, zh) VALUES ");
    const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?)");
    for (qsizetype first = 0; first < lines.size(); first += LinesPerStatement) {
        const QList<SaleLine> chunk = lines.mid(first, LinesPerStatement);
        QVariantList values;
        for (const SaleLine &line : chunk)
            values << idnum << BindText(line.prodname) << BindText(line.prodtype) << BindMoney(line.price) << line.num
                   << line.zh;
        dm.exec(head + QStringList(chunk.size(), row).join(QStringLiteral(", ")), values);
    }
}

// Lines have no key of their own, so a change of one of two equal lines
// cannot be told apart: the document's lines are written anew.
void replaceLines(TdmMain &dm, const QString &idnum, const QList<SaleLine> &lines)
{
    // With an empty list the document is left without lines.
    dm.exec(QStringLiteral("DELETE FROM saleinfodetail WHERE idnum = ?"), {idnum});
    insertLines(dm, idnum, lines);
}

QString listOf(const QString &condition)
{
    // The condition goes inside the subquery, so the limit of 1000 newest numbers applies after
    // filtering: Successful gives select * from saleinfo where sucess = 1 order by idnum desc
    // limit 1000 inside the wrapper.
    return QStringLiteral("select * from (select * from saleinfo%1 order by idnum desc limit 1000) newest")
        .arg(condition);
}

} // namespace

Money LineTotal(const SaleLine &line)
{
    // Wide enough for any price the column holds times any quantity.
    const __int128 product = __int128(line.price.units()) * line.num * line.zh;
    const __int128 half = product < 0 ? -50 : 50;
    return Money::fromUnits(qint64((product + half) / 100));
}

Money LinesTotal(const QList<SaleLine> &lines)
{
    Money total;
    for (const SaleLine &line : lines)
        total = total + LineTotal(line);
    return total;
}

QString SalesStatement(SaleFilter filter)
{
    switch (filter) {
    case SaleFilter::Successful:
        return listOf(QStringLiteral(" where sucess = 1"));
    case SaleFilter::NotSuccessful:
        return listOf(QStringLiteral(" where sucess = 0"));
    case SaleFilter::All:
        break;
    }
    // All, and any value outside the enum, lists sales with no condition.
    return listOf({});
}

void SetUpSaleList(TDataSet &list)
{
    static const QList<std::pair<const char *, const char *>> labels{
        {"idnum", "编号"},        {"subject", "销售主题"},   {"custerm", "客户名称"},  {"linker", "联系人"},
        {"saildate", "订购日期"}, {"sucess", "成功"},        {"coltype", "货币种类"},  {"invoicetype", "发票类型"},
        {"allm", "合计总额"},     {"firstin", "首期付款"},   {"invoice", "开票金额"},  {"employee", "销售员"},
        {"bz", "备注信息"},
    };
    for (const auto &[column, label] : labels)
        list.setFieldLabel(QString::fromLatin1(column), QString::fromUtf8(label));
    for (const char *money : {"allm", "firstin", "invoice"})
        list.setFieldFormat(QString::fromLatin1(money), FieldFormat::Money);
    list.setFieldFormat(QStringLiteral("sucess"), FieldFormat::YesNo);
    list.setKeyFields({QStringLiteral("idnum")});
}

DetailRows SaleLineRows(const TdmMain &dm)
{
    // Lines are ordered by dm.rowAddress(), as ReadSaleLines orders them, and the database's hs
    // column supplies the sum row.
    DetailRows rows{.masterKeyField = QStringLiteral("idnum"),
                    .table = QStringLiteral("saleinfodetail"),
                    .keyColumn = QStringLiteral("idnum"),
                    .columns = {"prodname", "prodtype", "price", "num", "zh", "hs"},
                    .labels = {"产品名称", "规格型号", "单价", "数量", "折扣", "合计"},
                    .heading = QStringLiteral("销售单据的明细"),
                    .orderBy = dm.rowAddress(),
                    .sumColumns = {"hs"},
                    .sumCaption = QStringLiteral("合计")};
    rows.formats = {{QStringLiteral("price"), FieldFormat::Money},
                    {QStringLiteral("zh"), FieldFormat::Percent},
                    {QStringLiteral("hs"), FieldFormat::Money}};
    return rows;
}

QString ExpectedSaleNo(TdmMain &dm, const QDate &today)
{
    // The number is computed on a scratch dataset and nothing is inserted; InsertSale draws its
    // own number when it stores the sale.
    TDataSet scratch(dm);
    QString number;
    NewSaleNo(scratch, number, today);
    return number;
}

QString SaleSaveFailedText()
{
    return QStringLiteral("保存销售单出错！");
}

bool InsertSale(TdmMain &dm, MessageSeam &messages, SaleHeader &header, const QList<SaleLine> &lines,
                const QDate &today)
{
    const QString sql = InsertStatement(QStringLiteral("saleinfo"),
                                        QStringList{"idnum", "saildate", "sucess"} + HeaderColumns);
    const QVariantList values = headerValues(header);
    QString stored;
    const bool done = InsertWithNewNumber(
        dm, messages, [&today](TDataSet &scratch, QString &number) { NewSaleNo(scratch, number, today); },
        SaleSaveFailedText(), stored, [&](const QString &number) {
            dm.exec(sql, QVariantList{number, BindDate(dm, today), 0} + values);
            insertLines(dm, number, lines);
        });
    // The header gets its number and date only when the insert succeeded; on failure it keeps what
    // it had.
    if (done) {
        header.idnum = stored;
        header.saildate = today;
    }
    return done;
}

bool UpdateSale(TdmMain &dm, MessageSeam &messages, const SaleHeader &header, const QList<SaleLine> &lines,
                const QSqlRecord &asRead)
{
    RowEdit edit{QStringLiteral("saleinfo"), QStringLiteral("idnum"), header.idnum, HeaderColumns,
                 headerValues(header), asRead};
    // The lines are rewritten as part of the row edit rather than by a separate call.
    edit.alsoInTransaction = [&] { replaceLines(dm, header.idnum, lines); };
    // The sale is saved without a log row.
    return ChangeRowIfUnchangedWithLog(dm, messages, edit, SaleSaveFailedText(), SaleSaveFailedText(), {});
}

RecordTable SaleRecords()
{
    RecordTable headers;
    headers.table = QStringLiteral("saleinfo");
    headers.editedColumns = HeaderColumns;
    // allm is left out of the columns this table edits, though the dialog's own update writes it.
    headers.editedColumns.removeOne(QStringLiteral("allm"));
    headers.updateFailed = SaleSaveFailedText();
    // No log text: saved without a log row, as the dialog saves.
    return headers;
}

QList<SaleLine> ReadSaleLines(TdmMain &dm, const QString &idnum)
{
    // hs is not read, because LineTotal recomputes each line's total; a price that does not
    // convert reads as Money().
    QSqlQuery rows = dm.exec(QStringLiteral("SELECT prodname, prodtype, price, num, zh FROM saleinfodetail "
                                            "WHERE idnum = ? ORDER BY %1")
                                 .arg(dm.rowAddress()),
                             {idnum});
    QList<SaleLine> lines;
    while (rows.next())
        lines.append({rows.value(0).toString(), rows.value(1).toString(),
                      Money::fromField(rows.value(2)).value_or(Money()), rows.value(3).toInt(), rows.value(4).toInt()});
    return lines;
}

bool MarkSaleSuccessful(TdmMain &dm, MessageSeam &messages, const QString &idnum)
{
    return ExecWithLog(dm, messages, QStringLiteral("update saleinfo set sucess = 1 where idnum = ?"), {idnum},
                       QStringLiteral("更新发生错误，错误代码001"), QStringLiteral("成功销售%1").arg(idnum));
}

bool DeleteSale(TdmMain &dm, MessageSeam &messages, const QString &idnum, const QString &subject)
{
    // Lines are deleted before their header, and the log names the sale by its subject, not its
    // number.
    return ExecStatementsWithLog(
        dm, messages,
        {{QStringLiteral("delete from saleinfodetail where idnum = ?"), {idnum}},
         {QStringLiteral("delete from saleinfo where idnum = ?"), {idnum}, true}},
        QStringLiteral("删除发生错误,错误代码001"), QStringLiteral("删除单据[%1]").arg(subject));
}

} // namespace orvo::crm

#pragma once

#include "shared/import/importbatch.h"
#include "shared/import/importfields.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace orvo {
class TableSource;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

// Customers (with a contact person per row) brought in from a sheet or a
// CSV file: each row is matched to a customer by the key the user picks and
// becomes a new customer, an update of the fields mapped that differ, a row
// with nothing to change, or a refusal with its reason. A dry run shows that;
// the import writes it in one transaction and keeps the batch for undoing.

enum class MatchKey { Number, Name, Phone, Email };
// "number", "name", "phone", "email" (the command line's words).
std::optional<MatchKey> MatchKeyFromWord(const QString &word);

// The fields of custerminfo and of the contact person ("linker.*").
const QList<ImportFieldSpec> &CustomerImportFields();
extern const QString CustomerImportKind; // "customers", the batch kind and the mapping's section

enum class RowOutcome { New, Update, Unchanged, Refused };

struct PlannedRow
{
    int fileRow = 0;
    RowOutcome outcome = RowOutcome::Refused;
    QString reason;        // for a refusal
    QString parseReason;   // what is wrong with the row's cells, whatever the database holds
    QString idnum;         // the customer matched
    QStringList changed;   // headings of the fields an update changes
    QString linkid;        // the contact person matched
    int sameCustomerAs = -1; // a further contact person of the customer of that earlier row (its index)
    QHash<QString, QVariant> values; // field column → value, only the mapped and given ones
    QHash<QString, QVariant> before; // field column → the stored value an update replaces
    bool newContact = false;
};

struct ImportCounts
{
    int added = 0;
    int updated = 0;
    int unchanged = 0;
    int refused = 0;
    int batch = 0; // the batch number after an import
};

struct ParsedFile
{
    ImportMapping mapping;
    QStringList problems; // of the header row
    QList<PlannedRow> rows; // values parsed, refusals of the cells decided
};

// Reads the file: the first row is the header, mapped by `saved` and the
// headings; each further row's cells parsed and checked against their
// columns and dictionaries. `progress` (0..1000) may cancel by returning
// false (the result is then empty). Throws TransferError and DbError.
ParsedFile ReadCustomerFile(TdmMain &dm, TableSource &source, const QHash<QString, QString> &saved,
                            const std::function<bool(int)> &progress = {});
// Parses again with a mapping the user changed.
ParsedFile ReparseCustomerFile(TdmMain &dm, TableSource &source, const ImportMapping &mapping,
                               const std::function<bool(int)> &progress = {});

// The dry run: each parsed row against the customers as they are now.
// Throws DbError.
ImportCounts PlanCustomerImport(TdmMain &dm, QList<PlannedRow> &rows, MatchKey key);

// Plans again inside one transaction and writes: new customers and contact
// persons under new numbers, updates of the fields that differ, the batch
// and the log row "导入客户信息: N条新增, M条更新". Nothing is written when
// no row is new or updated. Throws DbError (nothing written).
ImportCounts ApplyCustomerImport(TdmMain &dm, QList<PlannedRow> &rows, MatchKey key, const QString &fileName);

// "撤销导入" of one batch; the log row "撤销导入客户信息: N条删除, M项恢复".
UndoOutcome UndoCustomerImport(TdmMain &dm, int batch);

// The outcome as a line: "第3行：新增", "第4行：更新（电话、地址）",
// "第5行：不变", "第6行：拒绝 — 缺少“客户名称”".
QString OutcomeText(const PlannedRow &row);
QString CountsText(const ImportCounts &counts); // "new N, updated N, unchanged N, refused N"

// The codes the import needs: 1903001 (and 1903004 with contact persons) to
// add, 1903002 (and 1903005) for updates; the server asks for the same.
QStringList CustomerImportCodes(const QList<PlannedRow> &rows);

} // namespace orvo::crm

/*
 * Imports customers and their contact persons from a table file. Contact columns are marked by the
 * "linker." prefix. ReadCustomerFile or ReparseCustomerFile turns rows into PlannedRows.
 * PlanCustomerImport then matches each row against stored customers by one MatchKey, and may be
 * run again. ApplyCustomerImport plans again inside a transaction, inserts and updates the rows,
 * and records everything in an import batch. UndoCustomerImport hands that batch back to
 * UndoImportBatch. Rows that add further contacts to one customer point at that customer's first
 * row through sameCustomerAs.
 */
#include "crm/customers/customerimport.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/records/oplog.h"
#include "common/records/recordnumbers.h"
#include "common/records/saving.h"
#include "common/transfer/tablesource.h"
#include "shared/import/matchkeys.h"

#include <QSet>
#include <QSqlQuery>

namespace orvo::crm {

// Passed to ImportBatchWriter as the kind of batch being recorded.
const QString CustomerImportKind = QStringLiteral("customers");

namespace {

using Kind = ImportFieldSpec::Kind;
// Stripping this prefix gives the column name in the linker table, e.g. "linker.tel" becomes
// "tel".
const QString LinkerPrefix = QStringLiteral("linker.");

// Column names are Latin-1, while headings are UTF-8 because they hold Chinese text.
ImportFieldSpec Text(const char *column, const char *heading, int width, QStringList aliases = {},
                     const char *dictionary = nullptr)
{
    ImportFieldSpec field;
    field.column = QString::fromLatin1(column);
    field.heading = QString::fromUtf8(heading);
    field.maxLength = width;
    field.aliases = aliases;
    if (dictionary)
        field.dictionary = QString::fromLatin1(dictionary);
    return field;
}

ImportFieldSpec Typed(const char *column, const char *heading, Kind kind, QStringList aliases = {})
{
    // Typed fields are built with width 0 and differ from text fields only in kind.
    ImportFieldSpec field = Text(column, heading, 0, aliases);
    field.kind = kind;
    return field;
}

QList<ImportFieldSpec> MakeFields()
{
    // The name is the only required field. It must stay second in the list, because ParseRows
    // checks mapping.maps(1) for the name column.
    ImportFieldSpec name = Text("custerm", "客户名称", 50, {QStringLiteral("名称"), QStringLiteral("公司名称"), QStringLiteral("单位名称")});
    name.required = true;
    return {
        Text("idnum", "编号", 12, {QStringLiteral("客户编号")}),
        name,
        Text("keyword", "关键字", 30),
        Text("country", "国家", 20, {QStringLiteral("国家地区")}, "SELECT country FROM countryinfo"),
        Text("gjqh", "国家区号", 10),
        Text("provice", "省份", 20, {QStringLiteral("省")}, "SELECT name FROM proviceinfo"),
        Text("city", "城市", 20, {}, "SELECT cityinfo FROM cityinfo"),
        Text("postcode", "邮编", 10, {QStringLiteral("邮政编码")}),
        Text("qh", "区号", 10),
        Text("email", "电子邮件", 50, {QStringLiteral("邮箱"), QStringLiteral("E-mail"), QStringLiteral("Email")}),
        Text("web", "WEB", 20, {QStringLiteral("网址"), QStringLiteral("网站")}),
        Typed("yinput", "年收入", Kind::Number),
        Typed("workers", "员工数量", Kind::Integer, {QStringLiteral("员工数")}),
        Text("vocation", "行业", 20, {}, "SELECT vocationname FROM vocation"),
        Text("ctype", "客户类型", 20, {}, "SELECT type FROM custermtype"),
        Text("csrc", "客户来源", 20, {}, "SELECT srcname FROM custermsrc"),
        Text("cstate", "客户状态", 20, {}, "SELECT state FROM custermstate"),
        Text("address", "地址", 80, {QStringLiteral("详细地址")}),
        Text("tel", "电话", 30, {QStringLiteral("电话号码")}),
        Text("fax", "传真", 30),
        Text("smsgate", "短信网关", 20),
        Text("officetel", "办公室电话", 10),
        Text("bz", "客户简介", 300, {QStringLiteral("简介")}),
        Text("linker.personname", "联系人", 50, {QStringLiteral("联系人姓名"), QStringLiteral("personname")}),
        Typed("linker.birth", "生日", Kind::Date, {QStringLiteral("联系人生日"), QStringLiteral("birth")}),
        Text("linker.tel", "联系人电话", 12),
        Text("linker.handphone", "移动电话", 12, {QStringLiteral("手机"), QStringLiteral("联系人手机"), QStringLiteral("handphone")}),
        Text("linker.ftel", "家庭电话", 12, {QStringLiteral("ftel")}),
        Text("linker.love", "爱好", 50, {QStringLiteral("love")}),
        Text("linker.ocupy", "职位", 20, {QStringLiteral("ocupy")}),
        Text("linker.email", "联系人电子邮件", 50, {QStringLiteral("联系人邮箱")}),
        Text("linker.web", "个人网站", 20),
        Text("linker.bz", "备注信息", 50),
    };
}

bool IsLinkerField(const QString &column)
{
    return column.startsWith(LinkerPrefix);
}

QString LinkerColumn(const QString &column)
{
    return column.mid(LinkerPrefix.size());
}

// Searches the static field list linearly. The returned pointer stays valid because that list is
// never rebuilt.
const ImportFieldSpec *FieldOf(const QString &column)
{
    for (const ImportFieldSpec &field : CustomerImportFields())
        if (field.column == column)
            return &field;
    return nullptr;
}

// The key text read from a row's values through the normaliser of that key. An empty result means
// the row cannot be matched by that key.
QString KeyText(MatchKey key, const QHash<QString, QVariant> &values)
{
    switch (key) {
    case MatchKey::Number:
        return NormalisedNumber(values.value(QStringLiteral("idnum")).toString());
    case MatchKey::Name:
        return NormalisedName(values.value(QStringLiteral("custerm")).toString());
    case MatchKey::Phone:
        return NormalisedPhone(values.value(QStringLiteral("tel")).toString());
    case MatchKey::Email:
        return NormalisedEmail(values.value(QStringLiteral("email")).toString());
    }
    return {};
}

QString KeyHeading(MatchKey key)
{
    switch (key) {
    case MatchKey::Number:
        return QStringLiteral("编号");
    case MatchKey::Name:
        return QStringLiteral("客户名称");
    case MatchKey::Phone:
        return QStringLiteral("电话");
    case MatchKey::Email:
        return QStringLiteral("电子邮件");
    }
    return {};
}

// Copies the four key columns into a hash so stored rows are keyed by the same normalisers as file
// rows. ReadStored always selects these four.
QString KeyOfStored(MatchKey key, const QSqlRecord &row)
{
    QHash<QString, QVariant> values;
    for (const char *column : {"idnum", "custerm", "tel", "email"})
        values.insert(QString::fromLatin1(column), row.value(QString::fromLatin1(column)));
    return KeyText(key, values);
}

QVariant Bound(TdmMain &dm, const QVariant &value)
{
    // Dates go through BindDate before binding. Every other value is bound as parsed.
    if (value.metaType().id() == QMetaType::QDate)
        return BindDate(dm, value.toDate());
    return value;
}

ParsedFile ParseRows(TdmMain &dm, TableSource &source, ParsedFile parsed, const std::function<bool(int)> &progress)
{
    const QList<ImportFieldSpec> &fields = CustomerImportFields();
    // The dictionaries are read once per parse, not once per row.
    const ImportDictionaries dictionaries = ImportDictionaries::Read(dm, fields);
    QVariantList cells;
    while (source.next(cells)) {
        PlannedRow row;
        row.fileRow = source.rowNumber();
        QStringList reasons;
        // fieldOfColumn maps each file column to an index in the field list. A negative index
        // means the column is not imported.
        for (int column = 0; column < parsed.mapping.fieldOfColumn.size(); ++column) {
            const int f = parsed.mapping.fieldOfColumn.at(column);
            if (f < 0)
                continue;
            const ImportFieldSpec &field = fields.at(f);
            QString error;
            // A non-empty error makes the cell a reason to refuse the row. Its value is then not
            // stored.
            const QVariant value = ParseImportCell(cells.value(column), field, error);
            if (!error.isEmpty()) {
                // A value missing is the field's fault; a value wrong, its cell's.
                reasons.append(value.isNull() && value.isValid() ? error
                                                                 : QStringLiteral("%1列%2").arg(SheetColumnName(column), error));
                continue;
            }
            if (value.isNull())
                continue;
            // Dictionary columns store the name that nameOf returns. An empty name means the value
            // is not in that list, and the reason names the sheet column.
            if (dictionaries.covers(field.column)) {
                const QString name = dictionaries.nameOf(field.column, value.toString());
                if (name.isEmpty()) {
                    reasons.append(QStringLiteral("%1列“%2”中没有“%3”这一项").arg(SheetColumnName(column), field.heading, value.toString()));
                    continue;
                }
                row.values.insert(field.column, name);
                continue;
            }
            row.values.insert(field.column, value);
        }
        // Without a mapped name column every row gets the same reason. A missing name is reported
        // only when the row has no other reason, so a bad name cell is not reported twice.
        if (!parsed.mapping.maps(1))
            reasons.append(QStringLiteral("文件中没有“客户名称”列"));
        else if (!row.values.contains(QStringLiteral("custerm")) && reasons.isEmpty())
            reasons.append(QStringLiteral("缺少“客户名称”"));
        row.parseReason = reasons.join(QStringLiteral("；"));
        // New is provisional. PlanCustomerImport decides the real outcome, keeping parseReason as
        // the reason to refuse.
        row.outcome = reasons.isEmpty() ? RowOutcome::New : RowOutcome::Refused;
        row.reason = row.parseReason;
        parsed.rows.append(row);
        // Progress is reported every 200 rows, e.g. after rows 200 and 400. A false answer stops
        // the parse and returns an empty ParsedFile.
        if (progress && parsed.rows.size() % 200 == 0 && !progress(source.progress()))
            return {};
    }
    return parsed;
}

struct Stored
{
    // A key seen on several stored customers lists them all, which lets planning refuse ambiguous
    // matches.
    QHash<QString, QList<QString>> customersByKey; // match key → idnum(s)
    QHash<QString, QSqlRecord> customers;          // idnum → row
    QHash<QString, QString> linkerOf;              // idnum + '\x1f' + normalised name → linkid
    QHash<QString, QSqlRecord> linkers;            // linkid → row
};

Stored ReadStored(TdmMain &dm, MatchKey key, const QStringList &customerColumns, const QStringList &linkerColumns)
{
    Stored stored;
    // The four key columns come first, so value(0) is always idnum. The extra columns are only
    // those that the planned rows use.
    QStringList columns{QStringLiteral("idnum"), QStringLiteral("custerm"), QStringLiteral("tel"), QStringLiteral("email")};
    for (const QString &column : customerColumns)
        if (!columns.contains(column))
            columns.append(column);
    QSqlQuery customers = dm.exec(QStringLiteral("SELECT %1 FROM custerminfo").arg(columns.join(QStringLiteral(", "))));
    while (customers.next()) {
        const QSqlRecord row = customers.record();
        const QString idnum = row.value(0).toString();
        stored.customers.insert(idnum, row);
        const QString k = KeyOfStored(key, row);
        // Empty keys are not indexed, so a blank phone or e-mail never matches a stored customer.
        if (!k.isEmpty())
            stored.customersByKey[k].append(idnum);
    }
    // linkid, idnum and personname come first, so value(0), value(1) and value(2) below read them.
    QStringList linkerSelect{QStringLiteral("linkid"), QStringLiteral("idnum"), QStringLiteral("personname")};
    for (const QString &column : linkerColumns)
        if (!linkerSelect.contains(column))
            linkerSelect.append(column);
    QSqlQuery linkers = dm.exec(QStringLiteral("SELECT %1 FROM linker").arg(linkerSelect.join(QStringLiteral(", "))));
    while (linkers.next()) {
        const QSqlRecord row = linkers.record();
        stored.linkers.insert(row.value(0).toString(), row);
        // A customer with two contacts whose names normalise alike keeps only the last one read in
        // linkerOf.
        stored.linkerOf.insert(row.value(1).toString() + u'\x1f' + NormalisedName(row.value(2).toString()), row.value(0).toString());
    }
    return stored;
}

// The column a match key reads.
QString KeyColumn(MatchKey key)
{
    switch (key) {
    case MatchKey::Number:
        return QStringLiteral("idnum");
    case MatchKey::Name:
        return QStringLiteral("custerm");
    case MatchKey::Phone:
        return QStringLiteral("tel");
    case MatchKey::Email:
        return QStringLiteral("email");
    }
    return {};
}

// The mapped fields of one part whose given values differ from the stored
// row. The field the row was matched by is no change: "华星有限责任公司"
// found "华星有限公司" and leaves its name as stored.
QStringList Differences(const PlannedRow &row, bool linkerPart, const QSqlRecord &stored, MatchKey key,
                        QHash<QString, QVariant> &before)
{
    QStringList changed;
    for (auto value = row.values.cbegin(); value != row.values.cend(); ++value) {
        // Skipped fields: those of the other part, the number, the contact name (which chose the
        // contact), and the key column of the customer part.
        if (IsLinkerField(value.key()) != linkerPart || value.key() == QLatin1String("idnum")
            || value.key() == QLatin1String("linker.personname") || (!linkerPart && value.key() == KeyColumn(key)))
            continue;
        const QString column = linkerPart ? LinkerColumn(value.key()) : value.key();
        // The stored value is compared with the text form of the file value.
        if (!SameImportValue(stored.value(column), ImportValueText(value.value()))) {
            changed.append(value.key());
            // The stored value is kept so the batch can record what was overwritten.
            before.insert(value.key(), stored.value(column));
        }
    }
    return changed;
}

QStringList Headings(const QStringList &columns)
{
    // Columns without a field spec are dropped. "linker.personname" has one, so a new contact is
    // shown as 联系人.
    QStringList headings;
    for (const QString &column : columns)
        if (const ImportFieldSpec *field = FieldOf(column))
            headings.append(field->heading);
    return headings;
}

} // namespace

const QList<ImportFieldSpec> &CustomerImportFields()
{
    // Built once, on the first call.
    static const QList<ImportFieldSpec> fields = MakeFields();
    return fields;
}

std::optional<MatchKey> MatchKeyFromWord(const QString &word)
{
    // An unknown word gives nullopt, which leaves the choice of key to the caller.
    if (word == QLatin1String("number"))
        return MatchKey::Number;
    if (word == QLatin1String("name"))
        return MatchKey::Name;
    if (word == QLatin1String("phone"))
        return MatchKey::Phone;
    if (word == QLatin1String("email"))
        return MatchKey::Email;
    return std::nullopt;
}

ParsedFile ReadCustomerFile(TdmMain &dm, TableSource &source, const QHash<QString, QString> &saved,
                            const std::function<bool(int)> &progress)
{
    QVariantList header;
    // The first row is the header. A file without even that throws TransferError.
    if (!source.next(header))
        throw TransferError(QStringLiteral("文件中没有任何内容。"));
    ParsedFile parsed;
    // saved is handed to MapImportHeaders together with the field list. Header problems go into
    // parsed.problems.
    parsed.mapping = MapImportHeaders(header, CustomerImportFields(), saved, parsed.problems);
    return ParseRows(dm, source, parsed, progress);
}

ParsedFile ReparseCustomerFile(TdmMain &dm, TableSource &source, const ImportMapping &mapping,
                               const std::function<bool(int)> &progress)
{
    QVariantList header;
    // The header row is still read here, so that ParseRows starts at the first data row.
    if (!source.next(header))
        throw TransferError(QStringLiteral("文件中没有任何内容。"));
    ParsedFile parsed;
    parsed.mapping = mapping;
    return ParseRows(dm, source, parsed, progress);
}

ImportCounts PlanCustomerImport(TdmMain &dm, QList<PlannedRow> &rows, MatchKey key)
{
    // Collects, per table, only the columns the rows carry, so ReadStored reads no others.
    QStringList customerColumns;
    QStringList linkerColumns;
    for (const PlannedRow &row : std::as_const(rows))
        for (auto value = row.values.cbegin(); value != row.values.cend(); ++value) {
            QStringList &columns = IsLinkerField(value.key()) ? linkerColumns : customerColumns;
            const QString column = IsLinkerField(value.key()) ? LinkerColumn(value.key()) : value.key();
            if (!columns.contains(column))
                columns.append(column);
        }
    const Stored stored = ReadStored(dm, key, customerColumns, linkerColumns);
    // firstRowOfKey holds the first row index of each key in this file. contactsOfKey holds the
    // contact names already given under that key.
    QHash<QString, int> firstRowOfKey;
    QHash<QString, QSet<QString>> contactsOfKey;
    ImportCounts counts;
    for (int i = 0; i < rows.size(); ++i) {
        PlannedRow &row = rows[i];
        // Decided again from the values: a second planning starts afresh.
        row.idnum.clear();
        row.linkid.clear();
        row.changed.clear();
        row.before.clear();
        row.sameCustomerAs = -1;
        row.newContact = false;
        row.reason = row.parseReason;
        if (!row.parseReason.isEmpty()) {
            row.outcome = RowOutcome::Refused;
            ++counts.refused;
            continue;
        }
        auto refuse = [&](const QString &reason) {
            row.outcome = RowOutcome::Refused;
            row.reason = reason;
            ++counts.refused;
        };
        const QString k = KeyText(key, row.values);
        const QString person = NormalisedName(row.values.value(QStringLiteral("linker.personname")).toString());
        // Matching by number lets a row without a number through. It then finds no match and
        // becomes a new customer.
        if (k.isEmpty() && key != MatchKey::Number) {
            refuse(QStringLiteral("没有“%1”，无法按它匹配").arg(KeyHeading(key)));
            continue;
        }
        // A repeated key is allowed only for a new contact. For example, rows with name "华星" and
        // persons A, then B, make the second row add B to the first row's customer, while a third
        // row with A is refused.
        if (!k.isEmpty() && firstRowOfKey.contains(k)) {
            const int first = firstRowOfKey.value(k);
            if (person.isEmpty() || contactsOfKey.value(k).contains(person)) {
                refuse(QStringLiteral("与第%1行的“%2”相同").arg(rows.at(first).fileRow).arg(KeyHeading(key)));
                continue;
            }
            row.sameCustomerAs = first;
            contactsOfKey[k].insert(person);
        } else if (!k.isEmpty()) {
            firstRowOfKey.insert(k, i);
            if (!person.isEmpty())
                contactsOfKey[k].insert(person);
        }
        const int owner = row.sameCustomerAs >= 0 ? row.sameCustomerAs : i;
        // An empty key never matches, so it gives an empty list.
        const QList<QString> matches = k.isEmpty() ? QList<QString>() : stored.customersByKey.value(k);
        // Refused when several stored customers share the key. At most three of their numbers are
        // listed.
        if (matches.size() > 1) {
            refuse(QStringLiteral("已有%1个客户的“%2”与它相同（%3），无法确定是哪一个")
                       .arg(matches.size())
                       .arg(KeyHeading(key), QStringList(matches.mid(0, 3)).join(QStringLiteral("、"))));
            continue;
        }
        if (matches.isEmpty()) {
            if (row.sameCustomerAs >= 0) {
                // A further contact person of a customer this import adds.
                if (rows.at(owner).outcome == RowOutcome::Refused) {
                    refuse(QStringLiteral("第%1行的客户没有导入").arg(rows.at(owner).fileRow));
                    continue;
                }
                row.outcome = RowOutcome::Update;
                row.newContact = true;
                row.changed.append(QStringLiteral("linker.personname"));
                ++counts.updated;
            } else {
                row.outcome = RowOutcome::New;
                row.newContact = !person.isEmpty();
                ++counts.added;
            }
            continue;
        }
        // Only the first row of a key compares customer fields. Later rows of the same key
        // contribute only their contact.
        row.idnum = matches.first();
        if (row.sameCustomerAs < 0)
            row.changed = Differences(row, false, stored.customers.value(row.idnum), key, row.before);
        if (!person.isEmpty()) {
            // Looks up the contact under that customer by the same idnum, '\x1f' and
            // normalised-name form that ReadStored built.
            row.linkid = stored.linkerOf.value(row.idnum + u'\x1f' + person);
            if (row.linkid.isEmpty()) {
                row.newContact = true;
                row.changed.append(QStringLiteral("linker.personname"));
            } else {
                row.changed += Differences(row, true, stored.linkers.value(row.linkid), key, row.before);
            }
        }
        // Unchanged means the row matched and nothing differs, so nothing is written for it.
        row.outcome = row.changed.isEmpty() ? RowOutcome::Unchanged : RowOutcome::Update;
        ++(row.changed.isEmpty() ? counts.unchanged : counts.updated);
    }
    return counts;
}

ImportCounts ApplyCustomerImport(TdmMain &dm, QList<PlannedRow> &rows, MatchKey key, const QString &fileName)
{
    Transaction transaction(dm);
    // Planning again inside the transaction bases the writes on rows read within it. Counts are
    // what the caller gets back.
    ImportCounts counts = PlanCustomerImport(dm, rows, key);
    // With nothing to add or update, nothing is written, no batch is recorded and counts.batch
    // stays unset.
    if (counts.added + counts.updated == 0) {
        transaction.rollback();
        return counts;
    }
    ImportBatchWriter batch(dm, CustomerImportKind, fileName);
    TDataSet scratch(dm);
    QString customerNo;
    QString linkerNo;
    // The first number is read once through NewCustomerNo. Each further one is
    // NextFixedWidthNumber of the previous at the same width.
    auto nextCustomerNo = [&] {
        if (customerNo.isEmpty())
            NewCustomerNo(scratch, customerNo);
        else
            customerNo = NextFixedWidthNumber(customerNo, int(customerNo.size()));
        return customerNo;
    };
    auto nextLinkerNo = [&] {
        if (linkerNo.isEmpty())
            NewLinkerNo(scratch, linkerNo);
        else
            linkerNo = NextFixedWidthNumber(linkerNo, int(linkerNo.size()));
        return linkerNo;
    };
    // The contact gets the customer's idnum, a fresh linkid and every linker field of the row.
    // kept holds the unbound values for the batch.
    auto insertLinker = [&](const PlannedRow &row, const QString &idnum) {
        QStringList columns{QStringLiteral("idnum"), QStringLiteral("linkid")};
        const QString linkid = nextLinkerNo();
        QVariantList values{idnum, linkid};
        QHash<QString, QVariant> kept{{QStringLiteral("idnum"), idnum}};
        for (auto value = row.values.cbegin(); value != row.values.cend(); ++value)
            if (IsLinkerField(value.key())) {
                columns.append(LinkerColumn(value.key()));
                values.append(Bound(dm, value.value()));
                kept.insert(LinkerColumn(value.key()), value.value());
            }
        dm.exec(InsertStatement(QStringLiteral("linker"), columns), values);
        batch.added(QStringLiteral("linker"), linkid, kept);
    };
    for (PlannedRow &row : rows) {
        if (row.outcome == RowOutcome::New) {
            // A number given in the file is never written, because idnum is skipped below and a
            // fresh number is used instead.
            row.idnum = nextCustomerNo();
            QStringList columns{QStringLiteral("idnum")};
            QVariantList values{row.idnum};
            QHash<QString, QVariant> kept;
            for (auto value = row.values.cbegin(); value != row.values.cend(); ++value)
                if (!IsLinkerField(value.key()) && value.key() != QLatin1String("idnum")) {
                    columns.append(value.key());
                    values.append(Bound(dm, value.value()));
                    kept.insert(value.key(), value.value());
                }
            dm.exec(InsertStatement(QStringLiteral("custerminfo"), columns), values);
            batch.added(QStringLiteral("custerminfo"), row.idnum, kept);
            if (row.newContact)
                insertLinker(row, row.idnum);
        } else if (row.outcome == RowOutcome::Update) {
            // Rows that only add a contact use the owner row's idnum. The owner comes earlier in
            // the list, so a new owner already has its number.
            const QString idnum = row.idnum.isEmpty() ? rows.at(row.sameCustomerAs).idnum : row.idnum;
            for (const QString &column : std::as_const(row.changed)) {
                // This marker only means a contact is to be added, and insertLinker does that
                // below.
                if (column == QLatin1String("linker.personname"))
                    continue;
                const bool linker = IsLinkerField(column);
                const QString table = linker ? QStringLiteral("linker") : QStringLiteral("custerminfo");
                const QString keyColumn = linker ? QStringLiteral("linkid") : QStringLiteral("idnum");
                const QString recordKey = linker ? row.linkid : idnum;
                const QString field = linker ? LinkerColumn(column) : column;
                dm.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, field, keyColumn),
                        {Bound(dm, row.values.value(column)), recordKey});
                // Old and new values are recorded per column so the batch can restore them.
                batch.changed(table, recordKey, field, row.before.value(column), row.values.value(column));
            }
            if (row.newContact)
                insertLinker(row, idnum);
        }
    }
    // The log row and the batch summary are written before commit, so they stand or fall with the
    // imported rows.
    InsertLogRow(dm, QStringLiteral("导入客户信息: %1条新增, %2条更新").arg(counts.added).arg(counts.updated));
    batch.finish(counts.added, counts.updated);
    transaction.commit();
    counts.batch = batch.number();
    return counts;
}

UndoOutcome UndoCustomerImport(TdmMain &dm, int batch)
{
    QStringList customerColumns;
    QStringList linkerColumns{QStringLiteral("idnum")};
    // Lists every importable column, not only the columns the batch touched, and adds idnum to the
    // linker columns.
    for (const ImportFieldSpec &field : CustomerImportFields()) {
        if (IsLinkerField(field.column))
            linkerColumns.append(LinkerColumn(field.column));
        else if (field.column != QLatin1String("idnum"))
            customerColumns.append(field.column);
    }
    // Each table gives its key column, a label and its columns. Customers also get count queries
    // on linker, cactive and countinfo, and all of these go to UndoImportBatch.
    const QHash<QString, ImportTable> tables{
        {QStringLiteral("custerminfo"),
         {QStringLiteral("idnum"), QStringLiteral("客户"), customerColumns,
          {QStringLiteral("SELECT COUNT(*) FROM linker WHERE idnum = ?"), QStringLiteral("SELECT COUNT(*) FROM cactive WHERE cidnum = ?"),
           QStringLiteral("SELECT COUNT(*) FROM countinfo WHERE idnum = ?")}}},
        {QStringLiteral("linker"), {QStringLiteral("linkid"), QStringLiteral("联系人"), linkerColumns, {}}},
    };
    return UndoImportBatch(dm, batch, tables, QStringLiteral("撤销导入客户信息: %1条删除, %2项恢复"));
}

QString OutcomeText(const PlannedRow &row)
{
    switch (row.outcome) {
    case RowOutcome::New:
        return QStringLiteral("第%1行：新增").arg(row.fileRow);
    case RowOutcome::Update:
        return QStringLiteral("第%1行：更新（%2）").arg(row.fileRow).arg(Headings(row.changed).join(QStringLiteral("、")));
    case RowOutcome::Unchanged:
        return QStringLiteral("第%1行：不变").arg(row.fileRow);
    case RowOutcome::Refused:
        // The reason comes from parsing or planning, whichever refused the row.
        return QStringLiteral("第%1行：拒绝 — %2").arg(row.fileRow).arg(row.reason);
    }
    return {};
}

QString CountsText(const ImportCounts &counts)
{
    return QStringLiteral("new %1, updated %2, unchanged %3, refused %4")
        .arg(counts.added)
        .arg(counts.updated)
        .arg(counts.unchanged)
        .arg(counts.refused);
}

QStringList CustomerImportCodes(const QList<PlannedRow> &rows)
{
    // The set keeps each code once, however many rows need it.
    QSet<QString> codes;
    for (const PlannedRow &row : rows) {
        if (row.outcome == RowOutcome::New)
            codes.insert(QStringLiteral("1903001"));
        // A new contact needs 1903004 whether its row is New or Update.
        if (row.newContact && row.outcome != RowOutcome::Refused)
            codes.insert(QStringLiteral("1903004"));
        if (row.outcome == RowOutcome::Update)
            for (const QString &column : row.changed)
                if (column != QLatin1String("linker.personname"))
                    codes.insert(IsLinkerField(column) ? QStringLiteral("1903005") : QStringLiteral("1903002"));
    }
    QStringList sorted(codes.cbegin(), codes.cend());
    // The codes are sorted, so the list comes out in the same order for the same rows.
    sorted.sort();
    return sorted;
}

} // namespace orvo::crm

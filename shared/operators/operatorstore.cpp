/*
 * Reads the permission definitions and grants that fill the operator screen's tree, and runs each
 * operator command as one transaction together with its log row. Definitions pass through
 * readDefinitions, which turns each result row into a key, a text and an optional parent key. The
 * CRM client's queries are narrowed to CrmModuleKey, while the maintenance client reads every
 * module. Writes branch on the engine: on PostgreSQL they call server routines, elsewhere they
 * touch czyjl and czyqx directly, and in both cases the log row is written before commit().
 */
#include "shared/operators/operatorstore.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/serverlogins.h"
#include "common/data/transaction.h"
#include "common/records/oplog.h"
#include "common/util/helpers.h"

#include <QSqlQuery>

namespace orvo {

namespace {

// Fields are read by name, so one helper serves modules (no parent field, so parentKey stays
// empty), categories and permissions. A query with no rows gives an empty list, and errors from
// exec reach the caller.
QList<PermissionDefinition> readDefinitions(TdmMain &dm, const QString &sql, const QVariantList &params,
                                            const QString &keyField, const QString &textField,
                                            const QString &parentField)
{
    QList<PermissionDefinition> rows;
    QSqlQuery query = dm.exec(sql, params);
    while (query.next()) {
        PermissionDefinition row;
        row.key = query.value(keyField).toString();
        row.text = query.value(textField).toString();
        if (!parentField.isEmpty())
            row.parentKey = query.value(parentField).toString();
        rows << row;
    }
    return rows;
}

// PostgreSQL roles outside the suite (an administrator's own role, one of
// another application) are not the operator screen's to drop.
bool isSuiteLogin(TdmMain &dm, const QString &login)
{
    // On engines other than PostgreSQL every login counts as the suite's, so DeleteOperatorRecord
    // always drops it there; only PostgreSQL asks the server.
    if (dm.engine() != Engine::PostgreSQL)
        return true;
    return dm.selectValue(QStringLiteral("SELECT orvo_is_operator_login(?)"), {login}).toBool();
}

// On a server the operator tables are written only through routines that check
// the caller's own rights; an embedded file has nobody to check them.
bool serverChecksRights(const TdmMain &dm)
{
    return dm.engine() == Engine::PostgreSQL;
}

} // namespace

// Picks the CRM or maintenance wording first, then fills the placeholders; an event value outside
// the switch yields an empty string.
QString OperatorLogText(OperatorClient client, OperatorEvent event, const QString &czy, const QString &detail)
{
    const bool crm = client == OperatorClient::Crm;
    switch (event) {
    case OperatorEvent::Added:
        return (crm ? QStringLiteral("在网络资源管理子系统中增加了操作员[%1]")
                    : QStringLiteral("在系统维护子系统中增加了操作员[%1]"))
            .arg(czy);
    case OperatorEvent::Deleted:
        return (crm ? QStringLiteral("在网络资源管理中删除了操作员[%1]")
                    : QStringLiteral("在系统维护子系统中删除了操作员[%1]"))
            .arg(czy);
    case OperatorEvent::Revoked:
        return (crm ? QStringLiteral("在网络资源管理中禁止操作员[%1]——[%2]权限")
                    : QStringLiteral("在系统维护子系统中禁止操作员[%1]——[%2]权限"))
            .arg(czy, detail);
    case OperatorEvent::Granted:
        return (crm ? QStringLiteral("在网络资源管理中授予操作员[%1]——[%2]权限")
                    : QStringLiteral("在系统维护子系统中授予操作员[%1]——[%2]权限"))
            .arg(czy, detail);
    // Here the order is reversed from the grant texts: detail (the lock caption) fills %1 and czy
    // fills %2, so the caption comes before the bracketed name.
    case OperatorEvent::LockChanged:
        return (crm ? QStringLiteral("在网络资源管理中%1[%2]") : QStringLiteral("在系统维护子系统中%1[%2]"))
            .arg(detail, czy);
    case OperatorEvent::PasswordSet:
        return (crm ? QStringLiteral("在网络资源管理中为操作员  [%1]设置口令")
                    : QStringLiteral("在系统维护子系统中为操作员  [%1]  设置口令"))
            .arg(czy);
    }
    return {};
}

// A valid operator gets the first caption and a locked one the second; the same text is passed on
// as the log detail of SetOperatorValid.
QString LockCaption(bool valid)
{
    return valid ? QStringLiteral("锁定用户") : QStringLiteral("解锁用户");
}

// The CRM list is sorted by the employee's bmbh, while the maintenance list has no ORDER BY, so
// its row order is the engine's. The LEFT JOIN keeps operators without a matching employee, with
// czyxm null.
QString OperatorListStatement(OperatorClient client)
{
    if (client == OperatorClient::Crm)
        return QStringLiteral("SELECT czyjl.*, rsxx.xm as czyxm FROM czyjl LEFT JOIN rsxx ON czyjl.glygbh = rsxx.ygbh "
                              "ORDER BY rsxx.bmbh");
    return QStringLiteral("select czyjl.*,rsxx.xm as czyxm From czyjl LEFT JOIN rsxx ON czyjl.glygbh=rsxx.ygbh");
}

// Key order keeps the tree the same on both engines.

QList<PermissionDefinition> ReadModules(TdmMain &dm, OperatorClient client)
{
    // The CRM client reads only the module row keyed CrmModuleKey; the maintenance client reads
    // all of them.
    if (client == OperatorClient::Crm)
        return readDefinitions(dm, QStringLiteral("SELECT * FROM mkjl WHERE mkbh = ? ORDER BY mkbh"), {CrmModuleKey},
                               QStringLiteral("mkbh"), QStringLiteral("mkmc"), {});
    return readDefinitions(dm, QStringLiteral("SELECT * FROM mkjl ORDER BY mkbh"), {}, QStringLiteral("mkbh"),
                           QStringLiteral("mkmc"), {});
}

QList<PermissionDefinition> ReadCategories(TdmMain &dm, OperatorClient client)
{
    if (client == OperatorClient::Crm)
        return readDefinitions(dm, QStringLiteral("SELECT * FROM qxlb WHERE mkbh = ? ORDER BY qxlbbh"), {CrmModuleKey},
                               QStringLiteral("qxlbbh"), QStringLiteral("qxlbmc"), QStringLiteral("mkbh"));
    return readDefinitions(dm, QStringLiteral("SELECT * FROM qxlb ORDER BY qxlbbh"), {}, QStringLiteral("qxlbbh"),
                           QStringLiteral("qxlbmc"), QStringLiteral("mkbh"));
}

// A permission is read only when its category exists (for CRM, a category of CrmModuleKey's
// module), so a permission without a known category never reaches the tree.
QList<PermissionDefinition> ReadPermissions(TdmMain &dm, OperatorClient client)
{
    if (client == OperatorClient::Crm)
        return readDefinitions(
            dm,
            QStringLiteral("SELECT * FROM qxdy WHERE qxlbbh IN (SELECT qxlbbh FROM qxlb WHERE mkbh = ?) "
                           "ORDER BY qxbh"),
            {CrmModuleKey}, QStringLiteral("qxbh"), QStringLiteral("qxmc"), QStringLiteral("qxlbbh"));
    return readDefinitions(dm,
                           QStringLiteral("SELECT * FROM qxdy WHERE qxlbbh IN (SELECT qxlbbh FROM qxlb) ORDER BY qxbh"),
                           {}, QStringLiteral("qxbh"), QStringLiteral("qxmc"), QStringLiteral("qxlbbh"));
}

// Repeated rows for one code collapse in the set. An operator with no rows gives an empty set,
// which later marks every permission node as not granted.
QSet<QString> ReadGrants(TdmMain &dm, const QString &czy)
{
    QSet<QString> codes;
    QSqlQuery query = dm.exec(QStringLiteral("SELECT * FROM czyqx WHERE czy = ?"), {czy});
    while (query.next())
        codes.insert(query.value(QStringLiteral("qxbh")).toString());
    return codes;
}

// Only the existence of a first row matters: a single grant under any module other than
// CrmModuleKey's makes this true.
bool HoldsOtherModules(TdmMain &dm, const QString &czy)
{
    QSqlQuery query = dm.exec(QStringLiteral("SELECT * FROM czyqx WHERE czy = ? AND qxbh IN (SELECT qxbh FROM qxdy "
                                             "WHERE qxlbbh IN (SELECT qxlbbh FROM qxlb WHERE mkbh <> ?))"),
                              {czy, CrmModuleKey});
    return query.next();
}

void AddOperatorRecord(TdmMain &dm, OperatorClient client, const QString &czy, const QString &password,
                       const QString &glygbh)
{
    // The login is made in the same transaction as the row (PostgreSQL roles
    // are transactional, SQLite's logins live in the same file): a failure
    // leaves neither a row without a login nor a login without a row.
    Transaction transaction(dm);
    if (serverChecksRights(dm))
        dm.exec(QStringLiteral("SELECT orvo_add_operator(?, ?)"), {czy, glygbh});
    else
        dm.exec(QStringLiteral("INSERT INTO czyjl (czy, glygbh) VALUES (?, ?)"), {czy, glygbh});
    ServerLogins(dm).Add(czy, password);
    InsertLogRow(dm, OperatorLogText(client, OperatorEvent::Added, czy));
    transaction.commit();
}

void DeleteOperatorRecord(TdmMain &dm, OperatorClient client, const QString &czy)
{
    Transaction transaction(dm);
    // Without server routines, the grants are deleted before the operator row, so no czyqx row is
    // left naming a removed operator.
    if (serverChecksRights(dm)) {
        dm.exec(QStringLiteral("SELECT orvo_delete_operator(?)"), {czy});
    } else {
        dm.exec(QStringLiteral("DELETE FROM czyqx WHERE czy = ?"), {czy});
        dm.exec(QStringLiteral("DELETE FROM czyjl WHERE czy = ?"), {czy});
    }
    // Checked after the row is gone and still inside the transaction. A role the suite does not
    // manage survives, while its operator row is still deleted and logged.
    if (isSuiteLogin(dm, czy))
        ServerLogins(dm).Drop(czy);
    InsertLogRow(dm, OperatorLogText(client, OperatorEvent::Deleted, czy));
    transaction.commit();
}

void SetOperatorValid(TdmMain &dm, OperatorClient client, const QString &czy, bool valid, const QString &caption)
{
    Transaction transaction(dm);
    // Deleted meanwhile at another workstation: nothing was locked (the server's
    // routine refuses that itself).
    if (serverChecksRights(dm)) {
        dm.exec(QStringLiteral("SELECT orvo_set_operator_valid(?, ?)"), {czy, BoolToBit(valid)});
    } else {
        // numRowsAffected is 0 when no row has that czy; the throw leaves before the log row and
        // commit.
        const QSqlQuery update
            = dm.exec(QStringLiteral("UPDATE czyjl SET sfyx = ? WHERE czy = ?"), {BoolToBit(valid), czy});
        if (update.numRowsAffected() != 1)
            throw DbError(QStringLiteral("操作员“%1”不存在").arg(czy));
    }
    InsertLogRow(dm, OperatorLogText(client, OperatorEvent::LockChanged, czy, caption));
    transaction.commit();
}

void SetGrant(TdmMain &dm, OperatorClient client, const QString &czy, const QString &qxbh, const QString &qxmc,
              bool grant)
{
    // With its log row in one transaction: the tree's picture changes only
    // when both are in, so it never disagrees with the database.
    Transaction transaction(dm);
    // The server routine takes the grant flag itself. Locally, a grant inserts and a revoke
    // deletes; a repeated grant is ignored through ON CONFLICT DO NOTHING and revoking a missing
    // code deletes nothing, yet either case still writes a log row.
    if (serverChecksRights(dm))
        dm.exec(QStringLiteral("SELECT orvo_set_grant(?, ?, ?)"), {czy, qxbh, grant});
    else if (grant)
        dm.exec(QStringLiteral("INSERT INTO czyqx (czy, qxbh) VALUES (?, ?) ON CONFLICT DO NOTHING"), {czy, qxbh});
    else
        dm.exec(QStringLiteral("DELETE FROM czyqx WHERE czy = ? AND qxbh = ?"), {czy, qxbh});
    InsertLogRow(dm, OperatorLogText(client, grant ? OperatorEvent::Granted : OperatorEvent::Revoked, czy, qxmc));
    transaction.commit();
}

} // namespace orvo

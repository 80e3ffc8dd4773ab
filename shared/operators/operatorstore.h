#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace orvo {

class TdmMain;

// Which client runs the operator screen: the CRM client administers only its
// own module, the maintenance client every module.
enum class OperatorClient { Crm, Admin };

// The CRM client's module key.
inline const QString CrmModuleKey = QStringLiteral("31");

// One row of the permission definitions: a module, a category or a permission.
struct PermissionDefinition
{
    QString key;
    QString text;
    QString parentKey; // empty for a module
};

// What happened to an operator, for its log row.
enum class OperatorEvent { Added, Deleted, Revoked, Granted, LockChanged, PasswordSet };

// The log text of an event as the client writes it. `detail` is the
// permission's name (Revoked, Granted) or the lock command's caption (LockChanged).
QString OperatorLogText(OperatorClient client, OperatorEvent event, const QString &czy, const QString &detail = {});

// The caption of the lock command for an operator that is valid or locked.
QString LockCaption(bool valid);

// The statement of the operator list.
QString OperatorListStatement(OperatorClient client);

// The definitions of the tree, in key order; each throws DbError.
QList<PermissionDefinition> ReadModules(TdmMain &dm, OperatorClient client);
QList<PermissionDefinition> ReadCategories(TdmMain &dm, OperatorClient client);
QList<PermissionDefinition> ReadPermissions(TdmMain &dm, OperatorClient client);

// The permission codes granted to an operator.
QSet<QString> ReadGrants(TdmMain &dm, const QString &czy);

// Whether the operator holds a permission of a module other than the CRM's.
bool HoldsOtherModules(TdmMain &dm, const QString &czy);

// The commands' units of work. Each runs in one transaction together with its
// log row, so a failure (DbError) leaves nothing of it behind.

// The operator row, its server login (with the suite's rights only) and the log row.
void AddOperatorRecord(TdmMain &dm, OperatorClient client, const QString &czy, const QString &password,
                       const QString &glygbh);
// The operator's grants, its row and its login. A login that the suite does
// not manage (not one of its operators) is left untouched.
void DeleteOperatorRecord(TdmMain &dm, OperatorClient client, const QString &czy);
// sfyx of the operator, logged with the lock command's caption.
void SetOperatorValid(TdmMain &dm, OperatorClient client, const QString &czy, bool valid, const QString &caption);
// Grants or revokes one permission, logged with the permission's name.
void SetGrant(TdmMain &dm, OperatorClient client, const QString &czy, const QString &qxbh, const QString &qxmc,
              bool grant);

} // namespace orvo

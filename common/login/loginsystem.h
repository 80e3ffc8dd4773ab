#pragma once

#include <QString>

class QWidget;

namespace orvo {

class MessageSeam;
class TdmMain;

// The catalog both clients name ("Orvo", "ORVO"); on PostgreSQL, which folds
// neither, that is the database orvo.
inline const QString OrvoDatabase = QStringLiteral("orvo");

// The login of orvocrm: the dialog opens cnnMain, then the operator must have
// a usable row in czyjl with an existing employee, and "sa" is refused. Fills
// the session values; KELDOR.INI remembers server and login after success.
// `database` names another catalog on the same server.
bool CrmLoginSystem(TdmMain &dm, MessageSeam &messages, QWidget *parent, const QString &database = OrvoDatabase);

// The login of orvoadmin: whoever the server accepts, "sa" included.
bool AdminLoginSystem(TdmMain &dm, MessageSeam &messages, QWidget *parent, const QString &database = OrvoDatabase);

} // namespace orvo

#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace orvo {

class MessageSeam;

// The embedded database the last login names when it does not exist yet:
// the file's path; empty when the last server is not "(Local)" or the file is there.
QString MissingEmbeddedDatabase(const QString &lastServer, const QString &dataDir);

// What the builder is asked on its command line to make the demo company.
struct DemoBuild
{
    QString program;         // orvobuild
    QStringList arguments;   // --server (Local) --os-auth --demo FILE
    QByteArray secrets;      // standard input: access, sa-password, demo-password
    QString saPassword;
    QString demoPassword;
};
DemoBuild PlanDemoBuild(const QString &programDir, const QString &shippedDir, const QString &accessCode);

// The first start without the embedded database: says so, and offers to run
// orvobuild, for an empty database (its windows) or for the demo company (its
// command line, with fresh passwords written to a file only the user can
// read). The login dialog follows whatever is chosen.
void OfferEmbeddedDatabase(MessageSeam &messages, QWidget *parent);

} // namespace orvo

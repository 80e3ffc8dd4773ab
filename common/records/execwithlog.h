#pragma once

#include <QString>
#include <QVariantList>

namespace orvo {

class MessageSeam;
class TDataSet;
class TdmMain;

// Runs one statement in a transaction. On success commits, writes the
// operation-log row with `logText` and returns true; on failure rolls back,
// shows `failureText` in the information box and returns false. An UPDATE or
// DELETE that touched no row (deleted elsewhere) is a failure too.
bool ExecWithLog(TdmMain &dm, MessageSeam &messages, const QString &sql, const QVariantList &values,
                 const QString &failureText, const QString &logText);

// Closes the data set, replaces its statement and opens it again.
// Throws DbError when the new statement is refused; the data set stays closed.
void ReopenDataSet(TDataSet &dataSet, const QString &sql, const QVariantList &values = {});

} // namespace orvo

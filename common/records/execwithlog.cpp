#include "common/records/execwithlog.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/records/oplog.h"
#include "common/ui/messageseam.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace orvo {

namespace {

bool ChangesExistingRows(const QString &sql)
{
    static const QRegularExpression changing(QStringLiteral("^\\s*(UPDATE|DELETE)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    return changing.match(sql).hasMatch();
}

} // namespace

bool ExecWithLog(TdmMain &dm, MessageSeam &messages, const QString &sql, const QVariantList &values,
                 const QString &failureText, const QString &logText)
{
    try {
        Transaction transaction(dm);
        const QSqlQuery query = dm.exec(sql, values);
        // The row was deleted elsewhere meanwhile: nothing was done, so it is
        // neither committed nor logged as done.
        if (ChangesExistingRows(sql) && query.numRowsAffected() == 0)
            throw DbError(QStringLiteral("语句没有改动任何记录"));
        transaction.commit();
    } catch (const DbError &error) {
        ReportRefusal(messages, error, failureText);
        return false;
    }
    try {
        WriteLog(dm, logText);
    } catch (const DbError &error) {
        // The change is committed; a missing log row must not undo it.
        TraceRefusal("operation log row not written", error);
    }
    return true;
}

void ReopenDataSet(TDataSet &dataSet, const QString &sql, const QVariantList &values)
{
    dataSet.close();
    dataSet.setCommandText(sql, values);
    dataSet.open();
}

} // namespace orvo

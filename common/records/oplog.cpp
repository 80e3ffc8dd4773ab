/*
 * Stores operation-log rows: FitLogText trims the text, InsertLogRow binds operator, computer name
 * and text into czrz, and WriteLog wraps that insert in its own transaction.
 */
#include "common/records/oplog.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/util/helpers.h"

namespace orvo {

QString FitLogText(const QString &text)
{
    // Length is counted in code points, so a character outside the BMP counts once.
    if (text.toUcs4().size() <= MaxLogTextLength)
        return text;
    return LeftText(text, MaxLogTextLength - 1) + QChar(0x2026);
}

void InsertLogRow(TdmMain &dm, const QString &text)
{
    dm.exec(QStringLiteral("INSERT INTO czrz VALUES (?, ?, GETDATE(), ?)"),
            {dm.session.LoginOperator, LocalComputerName(), FitLogText(text)});
}

bool WriteLog(TdmMain &dm, const QString &text)
{
    Transaction transaction(dm);
    try {
        InsertLogRow(dm, text);
        transaction.commit();
    } catch (const DbError &error) {
        qWarning("operation log row not written: %s", error.what());
    }
    // The result is true whether or not the row was stored, since only an error from beginning the
    // transaction, outside the try, reaches the caller.
    return true;
}

} // namespace orvo

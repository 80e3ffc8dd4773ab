/*
 * Copies one row under a freshly generated key by giving InsertWithNewNumber an insert that runs a
 * single INSERT … SELECT in its transaction. Number generation, the retry on a duplicate key and
 * the failure message all come from there.
 */
#include "common/records/copyrow.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"

#include <QSqlQuery>

namespace orvo {

bool CopyRowWithNewNumber(TdmMain &dm, MessageSeam &messages, const NumberGenerator &generate, const RowCopy &copy,
                          const QString &failureText, QString &stored)
{
    const QString columns = copy.columns.join(QStringLiteral(", "));
    // For table t, key id and columns {a, b} this reads "INSERT INTO t (id, a, b) SELECT ?, a, b
    // FROM t WHERE id = ?", with the new number bound first.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2, %3) SELECT ?, %3 FROM %1 WHERE %2 = ?")
                            .arg(copy.table, copy.keyColumn, columns);
    return InsertWithNewNumber(dm, messages, generate, failureText, stored, [&](const QString &number) {
        const QVariant key = copy.integerKey ? QVariant(number.toLongLong()) : QVariant(number);
        // Thrown so that the transaction ends unused and the failure is told.
        if (dm.exec(sql, {key, copy.copiedKey}).numRowsAffected() < 1)
            throw DbError(QStringLiteral("要复制的记录已不存在（%1 = %2）").arg(copy.keyColumn, copy.copiedKey.toString()));
    });
}

} // namespace orvo

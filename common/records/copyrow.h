#pragma once

#include "common/records/saving.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace orvo {

class MessageSeam;
class TdmMain;

// One row to be copied under a new number. Table and column names are the
// program's own, never typed ones.
struct RowCopy
{
    QString table;
    QString keyColumn;
    QVariant copiedKey;
    // Every other column, copied as it is stored.
    QStringList columns;
    // The key column holds integers (the new number is bound as one).
    bool integerKey = false;
};

// Copies the row under a number taken at this moment, in one transaction
// ("INSERT INTO table (key, columns) SELECT ?, columns FROM table WHERE
// key = ?"), with the retry of InsertWithNewNumber. A copied row deleted
// meanwhile inserts nothing, and that is a failure too: `failureText` is
// shown and nothing is stored. On success `stored` holds the new number.
bool CopyRowWithNewNumber(TdmMain &dm, MessageSeam &messages, const NumberGenerator &generate, const RowCopy &copy,
                          const QString &failureText, QString &stored);

} // namespace orvo

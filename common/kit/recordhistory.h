#pragma once

#include "common/data/fieldformat.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace orvo {

class Navigator;
class TDataSet;
struct DetailRows;
struct RecordTable;

// "修改历史" of one record, asked by a list screen and answered by the history
// feature through the navigator, so that no screen needs to know it.
struct RecordHistoryRequest
{
    // The record's own table first, then tables keyed the same way (a
    // customer's account row, a sales document's lines).
    QStringList tables;
    QString key;
    QString title; // what the dialog calls the record
    // The list's headings and formats, so values read as in the grid; those
    // of the other tables under "table.column".
    QHash<QString, QString> headings = {};
    QHash<QString, FieldFormat> formats = {};

    // "恢复此值" through the screen's modify path: its code, the columns its
    // dialog writes, its texts. No code: nothing is offered for restoring.
    QString modifyCode = {};
    QString keyColumn = {};
    QStringList restorableColumns = {};
    QString failureText = {};
    QString goneText = {};
    QString logText = {};
    // After a restore: the screen reads its list again.
    std::function<void()> restored = {};

    // A column's heading and format; the column's own name where the list has none.
    QString headingOf(const QString &table, const QString &column) const;
    FieldFormat formatOf(const QString &table, const QString &column) const;
};

// The headings and formats of a list's fields, and of a two-level list's detail rows.
void TakeListLayout(const TDataSet &list, RecordHistoryRequest &request);
void TakeDetailLayout(const DetailRows &rows, RecordHistoryRequest &request);

// The request of the row `key` of `table`, a value restored through the
// table's own modify path (its columns, code and texts); `restored` after it.
RecordHistoryRequest RecordHistoryOf(const RecordTable &table, const QString &key, const QString &modifyCode,
                                     std::function<void()> restored);

// Adds "修改历史" at the end of a list's popup; `current` gives the request
// of the current row, or none after it has told the user why not. The item
// stays disabled while nobody answers Jumps::RecordHistory.
QAction *AddRecordHistoryItem(QMenu *popup, const Navigator *navigator,
                              const std::function<std::optional<RecordHistoryRequest>()> &current);

namespace Jumps {
inline const QString RecordHistory = QStringLiteral("recordHistory"); // argument: a RecordHistoryRequest
} // namespace Jumps

} // namespace orvo

Q_DECLARE_METATYPE(orvo::RecordHistoryRequest)

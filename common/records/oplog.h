#pragma once

#include <QString>

namespace orvo {

class TdmMain;

// The widest description the log keeps; a longer one is shortened, not lost.
constexpr int MaxLogTextLength = 400;

// Writes one row of the operation log (czrz) for the logged-in operator.
// The row goes in its own short transaction. A failing insert never stops the
// change it describes, so it is only reported on the program's error output
// and the result stays true; a failure to begin the transaction throws DbError.
bool WriteLog(TdmMain &dm, const QString &text);

// Inserts the log row inside the caller's transaction, so that it goes with
// the change it describes or not at all. Throws DbError.
void InsertLogRow(TdmMain &dm, const QString &text);

// The description as stored: at most MaxLogTextLength characters, a cut
// marked with an ellipsis.
QString FitLogText(const QString &text);

} // namespace orvo

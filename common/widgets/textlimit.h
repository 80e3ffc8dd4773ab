#pragma once

class QPlainTextEdit;

namespace orvo {

// Keeps a memo to at most `maxLength` characters, as QLineEdit::setMaxLength
// does for a line: what is typed or pasted beyond the limit is cut off at the
// end of the insertion, so the text before it stays as it was.
void LimitTextLength(QPlainTextEdit *edit, int maxLength);

} // namespace orvo

#pragma once

#include <QString>

namespace orvo {

class MessageSeam;
class TDataSet;

// What a command that works on the current row says when the list is not
// open or no row is chosen; an empty text ends the command without a word,
// where that is documented.
struct RowGuardTexts
{
    QString notOpen;
    QString noRow;
};

// True when the list is open and a row is current; otherwise says the text
// that fits and returns false.
bool RequireCurrentRow(const TDataSet &list, MessageSeam &messages, const RowGuardTexts &texts);

} // namespace orvo

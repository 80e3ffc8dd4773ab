#pragma once

class QComboBox;
class QDateEdit;

namespace orvo {

// Drop-downs of the edit dialogs: values are chosen from the list, typing
// changes nothing. The text may still show a value that is not in the list
// (a stored value whose dictionary entry was renamed, a list not yet loaded),
// so the combo is editable with a read-only text.
void MakeChoiceOnly(QComboBox *combo);

// Date picker whose date is only chosen from its calendar.
void MakeCalendarOnly(QDateEdit *edit);

} // namespace orvo

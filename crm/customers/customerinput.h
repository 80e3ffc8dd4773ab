#pragma once

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QString;
class QWidget;

namespace orvo::crm {

// Drop-downs of the customer dialogs: values are chosen from the list, typing
// changes nothing. The text may still show a value that is not in the list
// (a stored value whose dictionary entry was renamed, a province before its
// list is loaded), so the combo is editable with a read-only text.
void MakeChoiceOnly(QComboBox *combo);

// Date picker whose date is only chosen from its calendar.
void MakeCalendarOnly(QDateEdit *edit);

// Income and staff fields: digits and "." only (any number of points).
void AcceptDigitsAndPoint(QLineEdit *edit);

// Wide enough for `characters` characters of a Chinese text (or twice as many
// digits and Latin letters), so that what the dialog shows is not cut.
void FitTextWidth(QLineEdit *edit, int characters);

// The customer's name as the large heading "lblcusterm" of the card and the
// account dialog.
QLabel *NewCustomerNameHeading(const QString &name, QWidget *parent);

} // namespace orvo::crm

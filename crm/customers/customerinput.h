#pragma once

#include "common/widgets/choiceonly.h"

class QLabel;
class QLineEdit;
class QString;
class QWidget;

namespace orvo::crm {

// Income and staff fields: digits and "." only (any number of points).
void AcceptDigitsAndPoint(QLineEdit *edit);

// Wide enough for `characters` characters of a Chinese text (or twice as many
// digits and Latin letters), so that what the dialog shows is not cut.
void FitTextWidth(QLineEdit *edit, int characters);

// The customer's name as the large heading "lblcusterm" of the card and the
// account dialog.
QLabel *NewCustomerNameHeading(const QString &name, QWidget *parent);

} // namespace orvo::crm

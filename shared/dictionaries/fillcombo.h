#pragma once

#include <QString>
#include <QVariantList>

class QComboBox;

namespace orvo {

class MessageSeam;
class TDataSet;

// Replaces the items of `combo` with the values of `column`, one per row of
// "SELECT * FROM table [WHERE condition]" in the order the server returns
// them, duplicates and empty values included; the combo's current text stays.
// `table` and `column` must be plain names (letters, digits, underscore);
// `condition` is SQL text written in code, with '?' for each value of
// `conditionValues`. `scratch` is reused and left open on the result. A
// refused statement or name is shown as an error and leaves the list empty;
// the result tells whether the list was filled.
bool FillComboFromTable(TDataSet &scratch, QComboBox *combo, const QString &table, const QString &column,
                        MessageSeam &messages, const QString &condition = {}, const QVariantList &conditionValues = {});

} // namespace orvo

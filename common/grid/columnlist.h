#pragma once

#include <Qt>

class QListWidget;
class QListWidgetItem;
class QString;

namespace orvo {

class TDataSet;

// Where the grid tools' lists keep a field's name beside its label.
constexpr int FieldNameRole = Qt::UserRole;

// Adds the field `name` of the data set to a list: its label shown, its name
// in FieldNameRole.
QListWidgetItem *AddFieldItem(QListWidget &list, const TDataSet &dataSet, const QString &name);

// Lays a list's items out in `columns` equal columns, filled top to bottom,
// like a multi-column list box; the widths follow the list's size.
void ShowInColumns(QListWidget &list, int columns);

} // namespace orvo

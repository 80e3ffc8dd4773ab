#pragma once

class QListWidget;

namespace orvo {

// Lays a list's items out in `columns` equal columns, filled top to bottom,
// like a multi-column list box; the widths follow the list's size.
void ShowInColumns(QListWidget &list, int columns);

} // namespace orvo

#pragma once

#include <QString>

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace orvo {

class MessageSeam;
class TDataSet;

// "导出…" of every list screen: every row of the list as it is open (its
// statement, filter and sort) with the columns shown, to .xlsx or CSV, with a
// progress bar and Cancel. The kit adds it to each list screen's popup.
QAction *AddListExportItem(QMenu *popup, QWidget *screen, TDataSet &list, MessageSeam &messages);

// The command itself: asks for the file (and, for CSV, the encoding), writes,
// and tells how many rows went out or why nothing was written.
void ExportListToFile(QWidget *screen, TDataSet &list, MessageSeam &messages);

// The encoding question for a CSV file (a dialog with one choice, "UTF-8"
// first); for a test that answers it.
QDialog *NewCsvEncodingDialog(QWidget *parent);

} // namespace orvo

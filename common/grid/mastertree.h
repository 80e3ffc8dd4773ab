#pragma once

#include <QVariant>
#include <QVariantList>

#include <functional>

class QTreeView;
class QWidget;

namespace orvo {

class MasterDetailModel;
class MessageSeam;
class ScreenCommands;
class TDataSet;

// A list screen's tree over a master-detail model: whole rows are chosen,
// nothing is edited in place, a right click opens the screen's popup, and the
// master data set's current row follows the tree's (a detail row counts for
// its master row).
void SetUpMasterDetailView(QTreeView &view, MasterDetailModel &model, TDataSet &master, ScreenCommands &commands);

// RereadKeepingPlace, with a refusal shown to the user instead of thrown.
// False when the rows could not be read.
bool RereadTreeKeepingPlace(MessageSeam &messages, QTreeView &view, MasterDetailModel &model, const TDataSet &master,
                            const std::function<void()> &reread, const QVariantList &savedMaster = {},
                            const QVariant &savedDetail = {});

// Widens each shown column of a tree to what its rows on screen need, at
// most `widest` pixels (long texts stay cut rather than push the rest away).
void FitTreeColumns(QTreeView &view, int widest = 260);

// "自定义显示" on a tree whose columns are the data set's fields: the tree
// follows the chosen layout like a table grid, keeping hidden what it hides.
void CustomiseTreeColumns(TDataSet &list, QTreeView &view, MessageSeam &messages, QWidget *parent);

} // namespace orvo

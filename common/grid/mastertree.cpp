/*
 * Wires a QTreeView to a MasterDetailModel over a data set and offers helpers for such trees:
 * rereading while keeping the place, choosing the columns shown and fitting column widths.
 * Choosing any item in the tree makes its master row the data set's current row.
 */
#include "common/grid/mastertree.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/frame/screencommands.h"
#include "common/grid/displayfields.h"
#include "common/grid/gridbinding.h"
#include "common/grid/masterdetailmodel.h"
#include "common/grid/treeplace.h"
#include "common/ui/messageseam.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>

namespace orvo {

void SetUpMasterDetailView(QTreeView &view, MasterDetailModel &model, TDataSet &master, ScreenCommands &commands)
{
    view.setModel(&model);
    view.setObjectName(QStringLiteral("grid"));
    view.setUniformRowHeights(true);
    view.setAlternatingRowColors(true);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    commands.attachPopup(&view);
    QObject::connect(view.selectionModel(), &QItemSelectionModel::currentChanged, &view,
                     [&model, &master](const QModelIndex &current) {
                         // A detail, heading or footer item also moves recNo to its master row;
                         // only an index that belongs to no row (-1) leaves recNo as it is.
                         const int row = model.masterRow(current);
                         if (row >= 0)
                             master.setRecNo(row);
                     });
}

bool RereadTreeKeepingPlace(MessageSeam &messages, QTreeView &view, MasterDetailModel &model, const TDataSet &master,
                            const std::function<void()> &reread, const QVariantList &savedMaster,
                            const QVariant &savedDetail)
{
    try {
        RereadKeepingPlace(view, model, master, reread, savedMaster, savedDetail);
        return true;
    } catch (const DbError &error) {
        ReportRefusal(messages, error);
        return false;
    }
}

void CustomiseTreeColumns(TDataSet &list, QTreeView &view, MessageSeam &messages, QWidget *parent)
{
    // The tree is bound only while the list is open, and with KeepViews, so columns hidden in the
    // tree become hidden fields before the dialog lists them; follow leaves a tree already bound
    // as it is.
    if (list.active())
        GridBinding::of(list).follow(&view, GridBinding::HiddenColumns::KeepViews);
    DefineDisplayFields(list, messages, parent);
}

} // namespace orvo

namespace orvo {

void FitTreeColumns(QTreeView &view, int widest)
{
    // The rows on screen only: measuring further would read pages of a
    // windowed list that nobody has looked at yet.
    view.header()->setResizeContentsPrecision(0);
    // Hidden columns keep their width; each width gets 12 pixels more and is capped at `widest`:
    // contents of 300 with a widest of 250 give 250, contents of 80 give 92.
    for (int column = 0; column < view.model()->columnCount(); ++column) {
        if (view.isColumnHidden(column))
            continue;
        view.resizeColumnToContents(column);
        // Room for the bold footer of sums.
        view.setColumnWidth(column, std::min(view.columnWidth(column) + 12, widest));
    }
}

} // namespace orvo

#pragma once

#include "common/data/dataset.h"
#include "common/kit/listscreen.h"

class QTreeView;

namespace orvo {

class MasterDetailModel;

// A list screen of two levels (customers, activities, sales): the master
// rows of `dstgrid` in a tree over a MasterDetailModel, each with its detail
// rows under it. Whole rows are chosen, a right click opens the popup, and
// the count "共有：{n}条记录" of the master rows follows every opening.
class MasterDetailScreen : public ListScreen
{
    Q_OBJECT
public:
    MasterDetailScreen(const ScreenContext &context, const QString &menuTitle, QWidget *parent = nullptr);
    ~MasterDetailScreen() override;

    TDataSet &dstgrid() { return m_dstgrid; }
    QTreeView *grid() const { return m_grid; }
    MasterDetailModel *gridModel() const { return m_model; }

public slots:
    // "导出…": every master row of the list, the columns shown (also on the popup).
    void btnexportClick();

protected:
    // The tree's model over dstgrid; set once, before setCommands.
    void setModel(MasterDetailModel *model);
    // Lays the commands and sets the tree up with the screen's popup.
    void setCommands(ScreenCommands *commands, const ScreenCommands::Layout &layout);

    TDataSet m_dstgrid{m_context.dm};
    MasterDetailModel *m_model = nullptr;
    QTreeView *m_grid;
};

} // namespace orvo

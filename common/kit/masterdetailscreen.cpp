/*
 * A two-level list screen: a tree view over a MasterDetailModel that reads m_dstgrid. A derived
 * screen must call setModel before setCommands, because setCommands dereferences m_model. The
 * master count follows recordCountKnown of m_dstgrid.
 */
#include "common/kit/masterdetailscreen.h"

#include "common/kit/listexport.h"
#include "common/grid/masterdetailmodel.h"
#include "common/grid/mastertree.h"

#include <QTreeView>
#include <QVBoxLayout>

namespace orvo {

MasterDetailScreen::MasterDetailScreen(const ScreenContext &context, const QString &menuTitle, QWidget *parent)
    : ListScreen(context, menuTitle, parent)
    , m_grid(new QTreeView(this))
{
    connect(&m_dstgrid, &TDataSet::recordCountKnown, this, [this](int count) { reportRecordCount(count); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_grid, 1);
}

MasterDetailScreen::~MasterDetailScreen()
{
    // The tree and its model read the data sets, which go before the widget's children.
    delete m_grid;
    // The model is also a child of this screen, and deleting it removes it from the children.
    // Deleting null is harmless when setModel never ran.
    delete m_model;
}

void MasterDetailScreen::setModel(MasterDetailModel *model)
{
    m_model = model;
    m_model->setParent(this);
}

void MasterDetailScreen::setCommands(ScreenCommands *commands, const ScreenCommands::Layout &layout)
{
    ListScreen::setCommands(commands, layout);
    SetUpMasterDetailView(*m_grid, *m_model, m_dstgrid, *commands);
    AddListExportItem(popup(), this, m_dstgrid, m_context.messages);
}

void MasterDetailScreen::btnexportClick()
{
    ExportListToFile(this, m_dstgrid, m_context.messages);
}

} // namespace orvo

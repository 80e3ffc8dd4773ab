#include "common/grid/treeplace.h"

#include "common/data/dataset.h"
#include "common/grid/masterdetailmodel.h"

#include <QTreeView>

namespace orvo {

TreePlace TreePlace::take(const QTreeView &view, const MasterDetailModel &model, const TDataSet &master)
{
    TreePlace place;
    for (int row : model.loadedMasterRows())
        if (view.isExpanded(model.index(row, 0)))
            place.m_expanded << master.keyValuesAt(row);
    const QModelIndex current = view.currentIndex();
    const int row = model.masterRow(current);
    if (row >= 0) {
        place.m_currentMaster = master.keyValuesAt(row);
        place.m_currentDetail = model.detailKeyAt(current);
    }
    return place;
}

void TreePlace::moveTo(const QVariantList &masterKey, const QVariant &detailKey)
{
    m_currentMaster = masterKey;
    m_currentDetail = detailKey;
}

void TreePlace::restore(QTreeView &view, MasterDetailModel &model, const TDataSet &master) const
{
    for (const QVariantList &key : m_expanded)
        if (const int row = master.rowOfKey(key); row >= 0)
            view.expand(model.index(row, 0));
    if (m_currentMaster.isEmpty())
        return;
    int row = master.rowOfKey(m_currentMaster);
    if (row < 0)
        row = master.recNo(); // gone: the row that took its place
    if (row < 0)
        return;
    QModelIndex current = model.index(row, 0);
    if (m_currentDetail.isValid()) {
        view.expand(current);
        if (const QModelIndex detail = model.detailIndex(row, m_currentDetail); detail.isValid())
            current = detail;
    }
    view.setCurrentIndex(current);
    view.scrollTo(current);
}

void RereadKeepingPlace(QTreeView &view, MasterDetailModel &model, const TDataSet &master,
                        const std::function<void()> &reread, const QVariantList &savedMaster,
                        const QVariant &savedDetail)
{
    TreePlace place = TreePlace::take(view, model, master);
    if (!savedMaster.isEmpty())
        place.moveTo(savedMaster, savedDetail);
    reread();
    place.restore(view, model, master);
}

} // namespace orvo

#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

#include <functional>

class QTreeView;

namespace orvo {

class MasterDetailModel;
class TDataSet;

// Where the user is in a master-detail tree: the current master row and
// detail row, and the master rows expanded, all by key. Taken before the rows
// are read again and put back after, so that a save or a refresh keeps the
// user's place instead of collapsing the tree onto its first row.
class TreePlace
{
public:
    // The expanded rows are found among those whose details have been read,
    // which a shown view does for every row it expands.
    static TreePlace take(const QTreeView &view, const MasterDetailModel &model, const TDataSet &master);

    // The place to go back to is this master row (and detail row) instead:
    // the row just saved.
    void moveTo(const QVariantList &masterKey, const QVariant &detailKey = {});

    // Master rows no longer there are skipped; when the current one is gone
    // the row now at the data set's current row number becomes current.
    // Throws DbError.
    void restore(QTreeView &view, MasterDetailModel &model, const TDataSet &master) const;

private:
    QList<QVariantList> m_expanded;
    QVariantList m_currentMaster;
    QVariant m_currentDetail;
};

// Runs `reread` (which reads the master or detail rows again) keeping the
// place; `savedMaster` / `savedDetail`, when given, become the current row.
// Throws DbError.
void RereadKeepingPlace(QTreeView &view, MasterDetailModel &model, const TDataSet &master,
                        const std::function<void()> &reread, const QVariantList &savedMaster = {},
                        const QVariant &savedDetail = {});

} // namespace orvo

#pragma once

#include "common/data/dataset.h"
#include "common/skin/tfrm_bassdialogs.h"

#include <optional>

class QStandardItemModel;
class QTableView;
class QTreeView;

namespace orvo {

class MessageSeam;
class TdmMain;

namespace crm {

// The employee picker "人事信息": the department tree on the left, the
// employees of the chosen department and those below it on the right.
class TMyPersonFrm : public TFrm_bassDialogs
{
    Q_OBJECT
public:
    TMyPersonFrm(TdmMain &dm, MessageSeam &messages, QWidget *parent = nullptr);
    ~TMyPersonFrm() override;

    // Builds the tree and lists every employee. False, after saying so, when
    // the organisation row is missing or the server refuses: the picker is
    // then not shown.
    bool FormCreate();

    // The name on the employee grid's current row.
    QString selectedName() const;

    QTreeView *tree() const { return m_tree; }
    QTableView *grid() const { return m_grid; }
    TDataSet &employees() { return m_employees; }

public slots:
    void OKBtnClick();
    void treeClick(const QModelIndex &index);

private:
    void listEmployees(const QString &departmentCode);

    TdmMain &m_dm;
    MessageSeam &m_messages;
    TDataSet m_employees;
    QStandardItemModel *m_departments;
    QTreeView *m_tree;
    QTableView *m_grid;
};

// Opens the picker; the chosen name, or none when cancelled or not shown.
std::optional<QString> PickEmployee(TdmMain &dm, MessageSeam &messages, QWidget *parent);

} // namespace crm
} // namespace orvo

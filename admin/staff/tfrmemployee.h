#pragma once

#include "common/kit/flatlistscreen.h"

class QComboBox;
class QStandardItemModel;
class QTreeView;

namespace orvo::admin {

// "职工管理": the category filter and the department tree beside the
// employee grid. The two filters replace each other's statement; the last
// one used is in force. Photos are read one at a time when shown, never for
// the grid.
class Tfrmemployee : public FlatListScreen
{
    Q_OBJECT
public:
    explicit Tfrmemployee(const ScreenContext &context, QWidget *parent = nullptr);
    ~Tfrmemployee() override;

    QComboBox *cbEmployeeType() const { return m_cbEmployeeType; }
    QTreeView *tvwDept() const { return m_tvwDept; }
    QStandardItemModel *deptModel() const { return m_depts; }
    QString copiedEmployee() const { return m_copied; }

    // The operator's rights as the server holds them now ("sa" without a
    // query), read on every showing; "粘切" keeps the state "复制" gave it.
    void setcontrol(const Permissions &permissions) override;
    void regate();
    void childActivated(TMainFrame &frame) override;

    // "连接照片" with the file already chosen.
    void linkPhoto(const QString &file);

public slots:
    void RefreshEmployeeType();
    void RefreshDept();
    void applyEmployeeType();
    void tvwDeptClick(const QModelIndex &node);
    void btnnewClick();
    void btnmodifyClick();
    void btndeleteClick();
    void btnordClick();
    void btnlinkpicClick();
    void btndelpicClick();
    void btnshowpicClick();
    void dbgEmployeeCellClick();
    void btncopyClick();
    void btnpasteClick();

private:
    QWidget *buildLeftPanel();
    // Of the current row; empty when there is none.
    QString currentValue(const QString &field);
    QString currentName();
    QString currentNumber();

    QComboBox *m_cbEmployeeType;
    QStandardItemModel *m_depts;
    QTreeView *m_tvwDept;
    QString m_copied;
};

} // namespace orvo::admin

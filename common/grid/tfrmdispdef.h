#pragma once

#include "common/grid/displayfields.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace orvo {

class TDataSet;

// The display-field dialog: every field of the data set in display order,
// ticked when visible; items are dragged into a new order.
class TfrmDispDef : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDispDef(const TDataSet &dataSet, QWidget *parent = nullptr);

    QListWidget *clbFields() const { return m_clbFields; }
    QPushButton *btnOK() const { return m_btnOK; }
    QPushButton *btnCancel() const { return m_btnCancel; }

    // The items in their current order with their check marks.
    QList<DisplayField> displayFields() const;

private:
    QListWidget *m_clbFields;
    QPushButton *m_btnOK;
    QPushButton *m_btnCancel;
};

} // namespace orvo

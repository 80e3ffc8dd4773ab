#pragma once

#include "common/grid/universalquery.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orvo {

class MessageSeam;
class TDataSet;

// The universal-query dialog: the user builds a list of field/operator/value
// conditions; UniversalQuery turns them into the data set's new statement.
class TfrmQueryOK : public QDialog
{
    Q_OBJECT
public:
    TfrmQueryOK(const TDataSet &dataSet, MessageSeam &messages, QWidget *parent = nullptr);

    QComboBox *cbField() const { return m_cbField; }
    QComboBox *cbOperation() const { return m_cbOperation; }
    QLineEdit *edtValue() const { return m_edtValue; }
    QTableWidget *lvwConditions() const { return m_lvwConditions; }
    QPushButton *btnAdd() const { return m_btnAdd; }
    QPushButton *btnModify() const { return m_btnModify; }
    QPushButton *btnDelete() const { return m_btnDelete; }
    QPushButton *btnOK() const { return m_btnOK; }

    // The rows of the list, in list order, each with the field it was made for.
    QList<QueryCondition> conditions() const;

    void btnAddClick();
    void btnModifyClick();
    void btnDeleteClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool editorsReady(const QString &noFieldText);
    void writeRow(int row);
    void rowSelected();

    MessageSeam &m_messages;
    QComboBox *m_cbField;
    QComboBox *m_cbOperation;
    QLineEdit *m_edtValue;
    QTableWidget *m_lvwConditions;
    QPushButton *m_btnAdd;
    QPushButton *m_btnModify;
    QPushButton *m_btnDelete;
    QPushButton *m_btnOK;
};

} // namespace orvo

#pragma once

#include "common/data/dataset.h"
#include "shared/operators/operatorstore.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace orvo {

class MessageSeam;
class TdmMain;

// "增加操作员": a new operator, its server login and the employee it is.
// OK checks the fields in order and adds the operator in one unit of work.
class TfrmAddOperator : public QDialog
{
    Q_OBJECT
public:
    // Opens the list of employees without an operator; throws DbError.
    TfrmAddOperator(TdmMain &dm, MessageSeam &messages, OperatorClient client, QWidget *parent = nullptr);
    ~TfrmAddOperator() override;

    QLineEdit *edtUserName() const { return m_edtUserName; }
    QLineEdit *edtPassword1() const { return m_edtPassword1; }
    QLineEdit *edtPassword2() const { return m_edtPassword2; }
    QComboBox *lcbEmployee() const { return m_lcbEmployee; }
    // ygbh of the chosen employee; empty when none is chosen.
    QString employeeNo() const;

public slots:
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TdmMain &m_dm;
    MessageSeam &m_messages;
    OperatorClient m_client;
    TDataSet m_employees;
    QLineEdit *m_edtUserName;
    QLineEdit *m_edtPassword1;
    QLineEdit *m_edtPassword2;
    QComboBox *m_lcbEmployee;
};

} // namespace orvo

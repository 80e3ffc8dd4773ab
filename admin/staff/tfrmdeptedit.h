#pragma once

#include <QDialog>

class QLineEdit;

namespace orvo {
class MessageSeam;
}

namespace orvo::admin {

// "部门设置": the department's code (shown, not edited) and its name; the
// screen stores them.
class TfrmDeptEdit : public QDialog
{
    Q_OBJECT
public:
    TfrmDeptEdit(MessageSeam &messages, const QString &code, const QString &name, QWidget *parent = nullptr);

    QString deptName() const;
    QLineEdit *edtDeptID() const { return m_edtDeptID; }
    QLineEdit *edtDeptName() const { return m_edtDeptName; }

public slots:
    void btnOKClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    MessageSeam &m_messages;
    QLineEdit *m_edtDeptID;
    QLineEdit *m_edtDeptName;
};

} // namespace orvo::admin

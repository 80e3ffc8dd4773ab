#pragma once

#include "common/login/passwordchange.h"

#include <QDialog>

class QLineEdit;

namespace orvo {

// The password dialog of orvocrm: borderless and slightly translucent, with a
// drawn title strip to drag it by.
class TChangePassWord : public QDialog
{
    Q_OBJECT
public:
    TChangePassWord(TdmMain &dm, MessageSeam &messages, const QString &login, QWidget *parent = nullptr);

    QLineEdit *edtOldPassword() const { return m_edtOldPassword; }
    QLineEdit *edtPassword1() const { return m_edtPassword1; }
    QLineEdit *edtPassword2() const { return m_edtPassword2; }

public slots:
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    PasswordChange m_change;
    QLineEdit *m_edtOldPassword;
    QLineEdit *m_edtPassword1;
    QLineEdit *m_edtPassword2;
};

} // namespace orvo

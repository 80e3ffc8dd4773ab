#pragma once

#include <QDialog>

class QLineEdit;

namespace orvo {
class MessageSeam;
}

namespace orvo::builder {

// Asks twice for the password of the first login "sa" of a new database.
class TfrmSaPassword : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSaPassword(MessageSeam &messages, QWidget *parent = nullptr);

    QString password() const;
    QLineEdit *edtPassword1() const { return m_password1; }
    QLineEdit *edtPassword2() const { return m_password2; }

public slots:
    void btnOkClick();

private:
    MessageSeam &m_messages;
    QLineEdit *m_password1;
    QLineEdit *m_password2;
};

} // namespace orvo::builder

#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

namespace orvo {
class MessageSeam;
}

namespace orvo::builder {

// The access dialog: only those who know the access code may build.
// Accepted when both fields agree and hold the code, rejected otherwise.
class Tfrmpass : public QDialog
{
    Q_OBJECT
public:
    using AccessCheck = std::function<bool(const QString &)>;
    Tfrmpass(MessageSeam &messages, AccessCheck check, QWidget *parent = nullptr);

    QLineEdit *edt1() const { return m_edt1; }
    QLineEdit *edt2() const { return m_edt2; }

public slots:
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    MessageSeam &m_messages;
    AccessCheck m_check;
    QLineEdit *m_edt1;
    QLineEdit *m_edt2;
};

} // namespace orvo::builder

#pragma once

#include <QDialog>

namespace orvo {
class EllipsisLineEdit;
class MessageSeam;
}
class QLineEdit;

namespace orvo::admin {

// "备份设备信息": the folder of this workstation (a mounted share works the
// same) and the name of the backup file in it.
class Tfrmbackinfo : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrmbackinfo(MessageSeam &messages, QWidget *parent = nullptr);

    EllipsisLineEdit *edtdir() const { return m_edtdir; }
    QLineEdit *edtname() const { return m_edtname; }
    QString folder() const;
    QString fileName() const;

public slots:
    // "确  定": both fields filled and the name a plain file name, then OK.
    void btnOKClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void chooseFolder();

    MessageSeam &m_messages;
    EllipsisLineEdit *m_edtdir;
    QLineEdit *m_edtname;
};

} // namespace orvo::admin

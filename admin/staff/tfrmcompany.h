#pragma once

#include "common/data/organisation.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace orvo {
class MessageSeam;
class TdmMain;
}

namespace orvo::admin {

// "系统使用单位设置": the one organisation row, written on "确定(&O)"; a
// refused write keeps the dialog open with what was typed.
class TfrmCompany : public QDialog
{
    Q_OBJECT
public:
    TfrmCompany(TdmMain &dm, MessageSeam &messages, const Organisation &organisation, QWidget *parent = nullptr);

    Organisation organisation() const;
    QLineEdit *dwmc() const { return m_dwmc; }
    QLineEdit *dwdz() const { return m_dwdz; }
    QLineEdit *lxdh() const { return m_lxdh; }
    QPlainTextEdit *yhxz() const { return m_yhxz; }

public slots:
    void btnOKClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TdmMain &m_dm;
    MessageSeam &m_messages;
    QLineEdit *m_dwmc;
    QLineEdit *m_dwdz;
    QLineEdit *m_lxdh;
    QPlainTextEdit *m_yhxz;
};

} // namespace orvo::admin

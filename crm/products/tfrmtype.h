#pragma once

#include "common/skin/tfrm_bassdialogs.h"

class QLineEdit;

namespace orvo {
class MessageSeam;
}

namespace orvo::crm {

// The type dialog "产品目录管理": the code (shown, not edited), the name and
// the remark, both required; the screen stores them.
class Tfrmtype : public TFrm_bassDialogs
{
    Q_OBJECT
public:
    Tfrmtype(MessageSeam &messages, const QString &code, const QString &name, const QString &remark,
             QWidget *parent = nullptr);

    QString typeName() const;
    QString remark() const;

public slots:
    void OKBtnClick();

private:
    MessageSeam &m_messages;
    QLineEdit *edtbh;
    QLineEdit *edtname;
    QLineEdit *edtbz;
};

} // namespace orvo::crm

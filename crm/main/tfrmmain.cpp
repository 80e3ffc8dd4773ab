#include "crm/main/tfrmmain.h"

namespace orvo::crm {

Tfrmmain::Tfrmmain(QWidget *parent)
    : TMainFrame(QStringLiteral("Orvo客户关系管理系统Ver2.1"), parent)
{}

} // namespace orvo::crm

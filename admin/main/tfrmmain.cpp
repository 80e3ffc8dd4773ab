#include "admin/main/tfrmmain.h"

namespace orvo::admin {

Tfrmmain::Tfrmmain(QWidget *parent)
    : TMainFrame(QStringLiteral("ORVO2.1维护管理子系统"), parent)
{}

} // namespace orvo::admin

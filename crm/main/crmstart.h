#pragma once

class QApplication;

namespace orvo::crm {

// The start of orvocrm: splash, main window and data module, fade, main loop.
int RunCrmClient(QApplication &app);

} // namespace orvo::crm

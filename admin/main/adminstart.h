#pragma once

class QApplication;

namespace orvo::admin {

// The start of orvoadmin: one copy per user, splash and fade, then the
// main window and data module, main loop.
int RunAdminClient(QApplication &app);

} // namespace orvo::admin

#pragma once

class QApplication;

namespace orvo::builder {

// The start of orvobuild: the command-line mode when arguments are given,
// else two beeps, the access dialog and the main window.
int RunBuilder(QApplication &app);

} // namespace orvo::builder

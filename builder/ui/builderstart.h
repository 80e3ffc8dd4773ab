#pragma once

class QApplication;

namespace orvo::builder {

// The windowed start of orvobuild: two beeps, the access dialog and the main window.
int RunBuilder(QApplication &app);

} // namespace orvo::builder

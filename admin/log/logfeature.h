#pragma once

namespace orvo {
class TMainFrame;
}

namespace orvo::admin {

// Answers the main window's "日志察看" (the log viewer) and "清除日志".
void RegisterLog(TMainFrame &main);

} // namespace orvo::admin

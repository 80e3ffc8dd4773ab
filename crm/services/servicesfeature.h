#pragma once

namespace orvo {

class TMainFrame;

namespace crm {

// The service screen: the main window's "服务管理" and the side-bar item of
// the same name.
void RegisterServices(TMainFrame &main);

} // namespace crm
} // namespace orvo

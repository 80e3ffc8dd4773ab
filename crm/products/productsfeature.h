#pragma once

namespace orvo {

class TMainFrame;

namespace crm {

// The product screen: the main window's "产品信息管理" and the side-bar group
// "产品管理", whose items run the screen's commands.
void RegisterProducts(TMainFrame &main);

} // namespace crm
} // namespace orvo

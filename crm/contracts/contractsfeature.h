#pragma once

namespace orvo {

class TMainFrame;

namespace crm {

// The contract screen: the main window's "合同信息管理", the side-bar group
// "合同管理" whose items run the screen's commands, and the jumps
// "转到合同管理" of other screens.
void RegisterContracts(TMainFrame &main);

} // namespace crm
} // namespace orvo

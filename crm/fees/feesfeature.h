#pragma once

namespace orvo {

class TMainFrame;

namespace crm {

// The fee screen: the main window's "费用管理" and the side-bar item of the
// same name.
void RegisterFees(TMainFrame &main);

} // namespace crm
} // namespace orvo

#pragma once

namespace orvo {
class TMainFrame;
}

namespace orvo::crm {

// "经营分析" (command "dashboard") and the jump to the rows behind a figure.
void RegisterDashboard(TMainFrame &main);

} // namespace orvo::crm

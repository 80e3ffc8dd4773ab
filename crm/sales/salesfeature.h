#pragma once

namespace orvo {
class TMainFrame;
}

namespace orvo::crm {

// Answers the main window's sales command and the side-bar items of the
// group "销售管理", which run the sales screen's own commands.
void RegisterSales(TMainFrame &main);

} // namespace orvo::crm

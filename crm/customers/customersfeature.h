#pragma once

namespace orvo {
class TMainFrame;
}

namespace orvo::crm {

// The customer screen: the main window's "客户信息管理", its side-bar items
// and the jump to a customer.
void RegisterCustomers(TMainFrame &main);

} // namespace orvo::crm

#pragma once

namespace orvo::crm {

class Tfrmmain;

// The customer screen: the main window's "客户信息管理", its side-bar items
// and the jump to a customer.
void RegisterCustomers(Tfrmmain &main);

} // namespace orvo::crm

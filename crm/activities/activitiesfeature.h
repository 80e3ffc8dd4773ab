#pragma once

namespace orvo {

class TMainFrame;

namespace crm {

// The activity screen: the main window's "客户活动管理" and its side-bar item,
// and the customer screen's jump to one customer's activities.
void RegisterActivities(TMainFrame &main);

} // namespace crm
} // namespace orvo

#pragma once

namespace orvo {
class TMainFrame;
}

namespace orvo::admin {

// Answers the main window's "部门管理" (the department screen) and "员工管理"
// (the employee screen).
void RegisterStaff(TMainFrame &main);

} // namespace orvo::admin

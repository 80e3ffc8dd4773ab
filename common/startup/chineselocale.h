#pragma once

class QApplication;

namespace orvo {

// Dates, times, the calendar and Qt's own buttons ("确定", "取消") in
// Simplified Chinese, whatever the desktop's language.
void UseChineseLocale(QApplication &app);

} // namespace orvo

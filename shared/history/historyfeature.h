#pragma once

namespace orvo {
class TMainFrame;
} // namespace orvo

namespace orvo::history {

// Answers the list screens' "修改历史" (Jumps::RecordHistory) with the
// record's history dialog.
void RegisterHistory(TMainFrame &main);
// The maintenance client's "修改历史" command: the whole history.
void RegisterHistoryBrowser(TMainFrame &main);

} // namespace orvo::history

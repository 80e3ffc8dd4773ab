#pragma once

#include "shared/handbook/tfrmlinkman.h"

namespace orvo {

class TMainFrame;

// Answers the main window's "通信录管理" command with the address book.
void RegisterHandbook(TMainFrame &main, handbook::HandbookClient client);

} // namespace orvo

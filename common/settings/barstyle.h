#pragma once

class QMainWindow;
class QToolBar;

namespace orvo {

// The three looks of the bars, by the number stored in the program INI:
// 0 enhanced, 1 flat (the designed look), 2 standard.
enum BarStyle { BarStyleEnhanced = 0, BarStyleFlat = 1, BarStyleStandard = 2 };

bool IsKnownBarStyle(int style);

// Gives the bar one of the three looks. An unknown number leaves the bar as it
// is, so a value from a newer or damaged INI never spoils the window.
void ApplyBarStyle(QToolBar *bar, int style);
// The same for every toolbar of the window (the docked toolbar of the active
// child included) and its menu bar.
void ApplyBarStyle(QMainWindow *window, int style);

} // namespace orvo

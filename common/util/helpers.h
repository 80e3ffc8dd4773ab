#pragma once

#include <QString>

namespace orvo {

// The name the operating system gives this computer.
QString LocalComputerName();

// The first / last n characters; the whole text when it is shorter.
// Characters are counted as the user sees them (a Chinese character is one).
QString LeftText(const QString &text, int n);
QString RightText(const QString &text, int n);

// The folder of the running program, ending with a separator.
QString ProgramDir();
// The running program's file name without its extension.
QString ProgramBaseName();

int BoolToBit(bool value);

} // namespace orvo

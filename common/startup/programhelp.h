#pragma once

#include <optional>

namespace orvo {

// Answers --help and --version from the raw arguments, before any window or
// display is needed: the text goes to standard output. The exit code when one
// of them was asked, nullopt otherwise.
std::optional<int> AnswerHelpOrVersion(int argc, char **argv, const char *usage, const char *version);

} // namespace orvo

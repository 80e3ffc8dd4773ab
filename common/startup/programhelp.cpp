/*
 * Scans the arguments after the program name and answers the first of --help, -h or --version it
 * finds: the usage for help, the name and version otherwise, with exit code 0.
 */
#include "common/startup/programhelp.h"

#include <cstdio>
#include <cstring>

namespace orvo {

std::optional<int> AnswerHelpOrVersion(int argc, char **argv, const char *usage, const char *version)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            // argv[0] without its directories: a/b/prog prints prog.
            const char *slash = std::strrchr(argv[0], '/');
            std::printf("%s %s\n", slash ? slash + 1 : argv[0], version);
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace orvo

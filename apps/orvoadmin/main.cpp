#include "admin/main/adminstart.h"
#include "admin/tools/backupcommand.h"
#include "common/startup/programhelp.h"

#include <QApplication>
#include <QFile>

#include <cstring>

namespace {

bool asksForBackup(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--backup") == 0)
            return true;
    }
    return false;
}

const char Usage[] = "Usage: orvoadmin [Qt options]\n"
                     "The maintenance client of Orvo CRM. It starts with the login dialog; the\n"
                     "server name (Local) is the embedded database of this user. See orvoadmin(1).\n"
                     "  --backup FILE --server NAME [--database NAME] [--replace]\n"
                     "             a checked backup, no window; login= and password= lines on\n"
                     "             standard input\n"
                     "  --help     this text\n"
                     "  --version  the version\n";

} // namespace

int main(int argc, char *argv[])
{
    if (const auto answered = orvo::AnswerHelpOrVersion(argc, argv, Usage, ORVO_VERSION))
        return *answered;
    // The nightly backup needs no display.
    if (asksForBackup(argc, argv)) {
        QCoreApplication app(argc, argv);
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly))
            return 2;
        return orvo::admin::RunBackupCommand(app.arguments(), input, QCoreApplication::applicationDirPath());
    }
    QApplication app(argc, argv);
    return orvo::admin::RunAdminClient(app);
}

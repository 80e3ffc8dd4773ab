#include "builder/cli/commandline.h"
#include "builder/ui/builderstart.h"
#include "common/startup/programhelp.h"

#include <QApplication>

namespace {

const char Usage[] =
    "Usage: orvobuild                      the builder's windows\n"
    "       orvobuild --server SERVER [--os-auth] [--script FILE] [--demo FILE]\n"
    "                 [--secrets FILE] [--database NAME]\n"
    "       orvobuild --hash-access-code\n"
    "Creates the database of Orvo CRM. Without windows the secrets are read as\n"
    "KEY=VALUE lines (access, login, password, sa-password, demo-password) from\n"
    "standard input or the --secrets file. Exit status 0 only when the database\n"
    "was built. See orvobuild(1).\n"
    "  --help     this text\n"
    "  --version  the version\n";

} // namespace

int main(int argc, char *argv[])
{
    if (const auto answered = orvo::AnswerHelpOrVersion(argc, argv, Usage, ORVO_VERSION))
        return *answered;
    // The command-line mode needs no display.
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        return orvo::builder::RunCommandLine(app.arguments());
    }
    QApplication app(argc, argv);
    return orvo::builder::RunBuilder(app);
}

#include "apps/orvoimport/importcommand.h"
#include "common/startup/programhelp.h"
#include "common/util/helpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

const char Usage[] =
    "Usage: orvoimport --server SERVER --kind customers --match number|name|phone|email\n"
    "                  [--dry-run] [--sheet NAME] [--encoding utf-8|gb18030]\n"
    "                  [--database NAME] [--os-auth] FILE\n"
    "Imports the rows of an .xlsx or CSV file into Orvo CRM without a window.\n"
    "The login and password are read as login= and password= lines from standard\n"
    "input (not with --os-auth). Prints one line per row and then\n"
    "\"new N, updated N, unchanged N, refused N\"; exit status 0 when no row was refused.\n"
    "  --help     this text\n"
    "  --version  the version\n";

} // namespace

int main(int argc, char *argv[])
{
    if (const auto answered = orvo::AnswerHelpOrVersion(argc, argv, Usage, ORVO_VERSION))
        return *answered;
    QCoreApplication app(argc, argv);
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    QTextStream out(stdout);
    return orvo::RunImportCommand(app.arguments(), input, out, orvo::ProgramDir());
}

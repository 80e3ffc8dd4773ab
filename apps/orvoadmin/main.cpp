#include "admin/main/adminstart.h"
#include "common/startup/programhelp.h"

#include <QApplication>

namespace {

const char Usage[] = "Usage: orvoadmin [Qt options]\n"
                     "The maintenance client of Orvo CRM. It starts with the login dialog; the\n"
                     "server name (Local) is the embedded database of this user. See orvoadmin(1).\n"
                     "  --help     this text\n"
                     "  --version  the version\n";

} // namespace

int main(int argc, char *argv[])
{
    if (const auto answered = orvo::AnswerHelpOrVersion(argc, argv, Usage, ORVO_VERSION))
        return *answered;
    QApplication app(argc, argv);
    return orvo::admin::RunAdminClient(app);
}

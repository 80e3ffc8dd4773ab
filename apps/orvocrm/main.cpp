#include "common/startup/programhelp.h"
#include "crm/main/crmstart.h"

#include <QApplication>

namespace {

const char Usage[] = "Usage: orvocrm [Qt options]\n"
                     "The CRM client of Orvo CRM. It starts with the login dialog; the server name\n"
                     "(Local) is the embedded database of this user. See orvocrm(1).\n"
                     "  --help     this text\n"
                     "  --version  the version\n";

} // namespace

int main(int argc, char *argv[])
{
    if (const auto answered = orvo::AnswerHelpOrVersion(argc, argv, Usage, ORVO_VERSION))
        return *answered;
    QApplication app(argc, argv);
    return orvo::crm::RunCrmClient(app);
}

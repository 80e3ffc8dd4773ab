#include "admin/main/adminstart.h"
#include "admin/tools/backupcommand.h"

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

} // namespace

int main(int argc, char *argv[])
{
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

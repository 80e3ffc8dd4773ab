#include "builder/cli/commandline.h"
#include "builder/ui/builderstart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The command-line mode needs no display.
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        return orvo::builder::RunCommandLine(app.arguments());
    }
    QApplication app(argc, argv);
    return orvo::builder::RunBuilder(app);
}

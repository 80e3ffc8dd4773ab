#include "builder/ui/builderstart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return orvo::builder::RunBuilder(app);
}

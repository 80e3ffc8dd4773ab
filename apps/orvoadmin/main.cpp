#include "admin/main/adminstart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return orvo::admin::RunAdminClient(app);
}

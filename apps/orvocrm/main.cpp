#include "crm/main/crmstart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return orvo::crm::RunCrmClient(app);
}

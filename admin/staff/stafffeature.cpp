#include "admin/staff/stafffeature.h"

#include "admin/staff/tfrmdept.h"
#include "admin/staff/tfrmemployee.h"
#include "common/frame/listjumps.h"
#include "common/frame/tmainframe.h"

namespace orvo::admin {

void RegisterStaff(TMainFrame &main)
{
    main.connectCommand(QStringLiteral("departments"), [&main] {
        main.openChild<Tfrmdept>([&main] {
            auto *screen = new Tfrmdept({main.dm(), main.messages(), main.permissions(), &main.navigator()});
            screen->FormCreate();
            return screen;
        });
    });
    main.connectCommand(QStringLiteral("employees"), [&main] { OpenListScreen<Tfrmemployee>(main, QString()); });
    main.navigator().registerJump(Jumps::Employees, [&main](const QVariant &number) {
        OpenListScreen<Tfrmemployee>(main, QString())->showRecord(number);
    });
}

} // namespace orvo::admin

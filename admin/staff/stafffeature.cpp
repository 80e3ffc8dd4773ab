#include "admin/staff/stafffeature.h"

#include "admin/staff/tfrmdept.h"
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
}

} // namespace orvo::admin

#include "shared/handbook/handbookfeature.h"

#include "common/frame/tmainframe.h"
#include "shared/handbook/tfrmhandbook.h"

namespace orvo {

void RegisterHandbook(TMainFrame &main, handbook::HandbookClient client)
{
    main.connectCommand(QStringLiteral("addressBook"), [&main, client] {
        main.openChild<handbook::Tfrmhandbook>([&main, client] {
            auto *screen = new handbook::Tfrmhandbook({main.dm(), main.messages(), main.permissions(), &main.navigator()},
                                                      client);
            QObject::connect(&main, &TMainFrame::permissionsChanged, screen, &handbook::Tfrmhandbook::setcontrol);
            QObject::connect(screen, &handbook::Tfrmhandbook::recordCountChanged, &main,
                             &TMainFrame::setRecordCountText);
            screen->FormCreate();
            return screen;
        });
    });
}

} // namespace orvo

/*
 * Registers the address book: the main window's addressBook command opens the Tfrmhandbook list
 * screen for the given client.
 */
#include "shared/handbook/handbookfeature.h"

#include "common/frame/tmainframe.h"
#include "shared/handbook/tfrmhandbook.h"

namespace orvo {

void RegisterHandbook(TMainFrame &main, handbook::HandbookClient client)
{
    main.connectCommand(QStringLiteral("addressBook"),
                        [&main, client] { OpenListScreen<handbook::Tfrmhandbook>(main, {}, client); });
}

} // namespace orvo

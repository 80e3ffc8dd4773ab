/*
 * Registers the staff commands with the main frame: each command opens its list screen, and the
 * employee jump opens that screen on the given record number.
 */
#include "admin/staff/stafffeature.h"

#include "admin/staff/tfrmdept.h"
#include "admin/staff/tfrmemployee.h"
#include "common/frame/listjumps.h"
#include "common/frame/tmainframe.h"

namespace orvo::admin {

void RegisterStaff(TMainFrame &main)
{
    main.connectCommand(QStringLiteral("departments"), [&main] { OpenListScreen<Tfrmdept>(main); });
    main.connectCommand(QStringLiteral("employees"), [&main] { OpenListScreen<Tfrmemployee>(main); });
    main.navigator().registerJump(Jumps::Employees, [&main](const QVariant &number) {
        OpenListScreen<Tfrmemployee>(main)->showRecord(number);
    });
}

} // namespace orvo::admin

#pragma once

#include "common/frame/permissions.h"

namespace orvo {

class MessageSeam;
class Navigator;
class TdmMain;

// What the main window hands a list screen: the data module, the message
// seam, the operator's permissions at opening (the screen keeps them up to
// date through its setcontrol) and the navigator for jumps; without one the
// jump commands stay disabled.
struct ScreenContext
{
    TdmMain &dm;
    MessageSeam &messages;
    Permissions permissions;
    const Navigator *navigator = nullptr;
};

} // namespace orvo

#pragma once

#include "common/operators/operatorstore.h"

namespace orvo {

class TMainFrame;

// "系统参数管理": the client's dictionaries in Tfrmsysparaset.
void RegisterDictionaries(TMainFrame &main, OperatorClient client);

} // namespace orvo

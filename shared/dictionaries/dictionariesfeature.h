#pragma once

#include "shared/dictionaries/dictionaries.h"
#include "shared/dictionaries/tfrmsysparaset.h"

namespace orvo {

class TMainFrame;

// "系统参数管理": the client's dictionaries in Tfrmsysparaset.
void RegisterDictionaries(TMainFrame &main, const QList<Dictionary> &dictionaries, Tfrmsysparaset::DeleteKey deleteKey);

} // namespace orvo

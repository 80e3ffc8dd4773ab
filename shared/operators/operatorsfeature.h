#pragma once

#include "shared/operators/operatorstore.h"

#include <QStringList>

namespace orvo {

class TMainFrame;

// The operator screen of the client: each command id opens it.
void RegisterOperators(TMainFrame &main, OperatorClient client, const QStringList &commandIds);

} // namespace orvo

#pragma once

#include <QStringList>

namespace orvo::builder {

// Cuts a build script into batches at every "GO" that stands as a word of
// its own (no letter, digit or underscore touching it). Lower-case "go" never
// cuts. Blank batches are dropped; a tail after the last GO is a batch too.
QStringList SplitBatches(const QString &script);

} // namespace orvo::builder

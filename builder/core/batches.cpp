#include "builder/core/batches.h"

namespace orvo::builder {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isSeparatorAt(const QString &script, qsizetype pos)
{
    if (script.mid(pos, 2) != QLatin1String("GO"))
        return false;
    const bool freeBefore = pos == 0 || !isWordChar(script.at(pos - 1));
    const bool freeAfter = pos + 2 >= script.size() || !isWordChar(script.at(pos + 2));
    return freeBefore && freeAfter;
}

void appendBatch(QStringList &batches, const QString &text)
{
    if (!text.trimmed().isEmpty())
        batches << text.trimmed();
}

} // namespace

QStringList SplitBatches(const QString &script)
{
    QStringList batches;
    qsizetype start = 0;
    for (qsizetype pos = 0; pos + 1 < script.size(); ++pos) {
        if (!isSeparatorAt(script, pos))
            continue;
        appendBatch(batches, script.mid(start, pos - start));
        start = pos + 2;
        pos = start - 1;
    }
    appendBatch(batches, script.mid(start));
    return batches;
}

} // namespace orvo::builder

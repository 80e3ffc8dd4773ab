/*
 * Checks a data set before a row command runs, showing the fitting text through MessageSeam, or
 * nothing when that text is empty.
 */
#include "common/frame/rowguard.h"

#include "common/data/dataset.h"
#include "common/ui/messageseam.h"

namespace orvo {

namespace {

bool refuse(MessageSeam &messages, const QString &text)
{
    if (!text.isEmpty())
        messages.ShowMessage(text);
    return false;
}

} // namespace

bool RequireCurrentRow(const TDataSet &list, MessageSeam &messages, const RowGuardTexts &texts)
{
    if (!list.active())
        return refuse(messages, texts.notOpen);
    // A row number below zero counts as no current row, even in a non-empty list.
    if (list.isEmpty() || list.recNo() < 0)
        return refuse(messages, texts.noRow);
    return true;
}

} // namespace orvo

#pragma once

#include "common/data/rowwindow.h"

#include <QList>
#include <QString>

class QWidget;

namespace orvo {

class MessageSeam;
class TDataSet;

// Appends "{field} ASC" or "{field} DESC" to a sort text, separated by a comma,
// unless the field name already occurs anywhere in the text.
QString AddSortField(const QString &sortText, const QString &field, Qt::SortOrder order);

// Reads a sort text ("name ASC,qty DESC") into sort keys of the data set.
// Returns the message for a text it cannot use, empty on success.
QString ParseSortText(const TDataSet &dataSet, const QString &sortText, QList<SortKey> &keys);

// Runs the sort dialog starting with `initialSort`; on OK the text becomes the
// order the server reads the rows in (an empty text restores the loaded order).
bool CustomSort(TDataSet &dataSet, const QString &initialSort, MessageSeam &messages, QWidget *parent);

} // namespace orvo

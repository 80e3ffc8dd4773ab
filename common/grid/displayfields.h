#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace orvo {

class MessageSeam;
class TDataSet;

struct DisplayField
{
    QString name;
    bool visible = true;
};

// Gives every listed field its visibility and the listed order, and shows the
// result in every grid bound to the data set.
void ApplyDisplayFields(TDataSet &dataSet, const QList<DisplayField> &fields);

// Runs the display-field dialog; on OK applies visibility and order.
bool DefineDisplayFields(TDataSet &dataSet, MessageSeam &messages, QWidget *parent);

} // namespace orvo

#include "common/grid/displayfields.h"

#include "common/data/dataset.h"
#include "common/grid/gridbinding.h"
#include "common/grid/tfrmdispdef.h"
#include "common/ui/messageseam.h"

namespace orvo {

void ApplyDisplayFields(TDataSet &dataSet, const QList<DisplayField> &fields)
{
    QStringList order;
    for (const DisplayField &field : fields) {
        dataSet.setFieldVisible(field.name, field.visible);
        order << field.name;
    }
    dataSet.setFieldOrder(order);
    RefreshBoundViews(dataSet);
}

bool DefineDisplayFields(TDataSet &dataSet, MessageSeam &messages, QWidget *parent)
{
    if (!dataSet.active()) {
        messages.ShowInfo(QStringLiteral("记录集没有打开，无法自定义显示字段！"));
        return false;
    }
    TfrmDispDef dialog(dataSet, parent);
    if (messages.ExecDialog(dialog) != QDialog::Accepted)
        return false;
    ApplyDisplayFields(dataSet, dialog.displayFields());
    return true;
}

} // namespace orvo

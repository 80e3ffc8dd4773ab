#include "common/grid/customsort.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/grid/tfrmfieldsort.h"
#include "common/ui/messageseam.h"

#include <QRegularExpression>

namespace orvo {

QString AddSortField(const QString &sortText, const QString &field, Qt::SortOrder order)
{
    if (field.isEmpty() || sortText.contains(field, Qt::CaseInsensitive))
        return sortText;
    QString text = sortText;
    if (!text.isEmpty())
        text += QLatin1Char(',');
    return text + field + (order == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

QString ParseSortText(const TDataSet &dataSet, const QString &sortText, QList<SortKey> &keys)
{
    keys.clear();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString &item : sortText.split(QLatin1Char(','))) {
        const QString trimmed = item.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QStringList words = trimmed.split(blanks);
        const int column = dataSet.fieldIndex(words.first());
        if (column < 0) {
            keys.clear();
            return QStringLiteral("排序字段“%1”不存在！").arg(words.first());
        }
        SortKey key{column, Qt::AscendingOrder};
        if (words.size() == 2 && words.at(1).compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0) {
            key.order = Qt::DescendingOrder;
        } else if (words.size() > 2
                   || (words.size() == 2 && words.at(1).compare(QStringLiteral("ASC"), Qt::CaseInsensitive) != 0)) {
            keys.clear();
            return QStringLiteral("无法识别的排序项：%1").arg(trimmed);
        }
        keys << key;
    }
    return {};
}

bool CustomSort(TDataSet &dataSet, const QString &initialSort, MessageSeam &messages, QWidget *parent)
{
    if (!dataSet.active()) {
        messages.ShowInfo(QStringLiteral("记录集没有打开，无法自定义排序字段！"));
        return false;
    }
    TfrmFieldSort dialog(dataSet, initialSort, parent);
    if (messages.ExecDialog(dialog) != QDialog::Accepted)
        return false;
    QList<SortKey> keys;
    if (const QString problem = ParseSortText(dataSet, dialog.sortText(), keys); !problem.isEmpty()) {
        messages.ShowError(problem);
        return false;
    }
    try {
        dataSet.sortBy(keys);
    } catch (const DbError &error) {
        TraceRefusal("sorting", error);
        messages.ShowError(RefusalText(error, QStringLiteral("排序时读取数据失败！")));
        return false;
    }
    return true;
}

} // namespace orvo

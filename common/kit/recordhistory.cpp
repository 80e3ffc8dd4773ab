#include "common/kit/recordhistory.h"

#include "common/data/dataset.h"
#include "common/frame/navigator.h"
#include "common/grid/masterdetailmodel.h"
#include "common/records/saving.h"

#include <QAction>
#include <QMenu>

namespace orvo {

void TakeListLayout(const TDataSet &list, RecordHistoryRequest &request)
{
    for (const TField &field : list.fields()) {
        request.headings.insert(field.name, field.label.isEmpty() ? field.name : field.label);
        if (field.format != FieldFormat::Plain)
            request.formats.insert(field.name, field.format);
    }
}

namespace {

QString qualified(const RecordHistoryRequest &request, const QString &table, const QString &column)
{
    return table == request.tables.value(0) ? column : table + QLatin1Char('.') + column;
}

} // namespace

QString RecordHistoryRequest::headingOf(const QString &table, const QString &column) const
{
    return headings.value(qualified(*this, table, column), column);
}

FieldFormat RecordHistoryRequest::formatOf(const QString &table, const QString &column) const
{
    return formats.value(qualified(*this, table, column), FieldFormat::Plain);
}

void TakeDetailLayout(const DetailRows &rows, RecordHistoryRequest &request)
{
    for (qsizetype i = 0; i < rows.columns.size() && i < rows.labels.size(); ++i)
        request.headings.insert(qualified(request, rows.table, rows.columns.at(i)), rows.labels.at(i));
    for (auto format = rows.formats.cbegin(); format != rows.formats.cend(); ++format)
        request.formats.insert(qualified(request, rows.table, format.key()), format.value());
}

RecordHistoryRequest RecordHistoryOf(const RecordTable &table, const QString &key, const QString &modifyCode,
                                     std::function<void()> restored)
{
    RecordHistoryRequest request{{table.table}, key, key};
    request.modifyCode = modifyCode;
    request.keyColumn = table.keyColumn;
    request.restorableColumns = table.editedColumns;
    request.failureText = table.updateFailed;
    request.goneText = table.updateFailed;
    request.logText = table.updateLog;
    request.restored = std::move(restored);
    return request;
}

QAction *AddRecordHistoryItem(QMenu *popup, const Navigator *navigator,
                              const std::function<std::optional<RecordHistoryRequest>()> &current)
{
    popup->addSeparator();
    QAction *item = popup->addAction(QStringLiteral("修改历史"));
    item->setObjectName(QStringLiteral("history"));
    const auto gate = [item, navigator] { item->setEnabled(navigator && navigator->canJump(Jumps::RecordHistory)); };
    gate();
    // A feature may register its answer after the screen was made.
    QObject::connect(popup, &QMenu::aboutToShow, item, gate);
    QObject::connect(item, &QAction::triggered, item, [navigator, current] {
        if (!navigator)
            return;
        if (const std::optional<RecordHistoryRequest> request = current())
            navigator->jump(Jumps::RecordHistory, QVariant::fromValue(*request));
    });
    return item;
}

} // namespace orvo

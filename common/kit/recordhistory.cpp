#include "common/kit/recordhistory.h"

#include "common/data/dataset.h"
#include "common/frame/navigator.h"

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

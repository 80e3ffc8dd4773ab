#include "crm/main/tsidebar.h"

#include "common/frame/commandicons.h"
#include "common/frame/commandregistry.h"

#include <QAction>
#include <QEvent>
#include <QListWidget>

#include <algorithm>

namespace orvo::crm {

namespace {

constexpr int ItemCommandRole = Qt::UserRole + 1;
constexpr int ItemWidth = 170;
constexpr int SeparatorHeight = 8;
constexpr int TallestItem = 58; // a 32-pixel icon over its caption
constexpr int LowestItem = 38;
constexpr int CaptionRoom = 26; // the caption under the icon, and margins

// Fits a group's items into the height its page has, down to a smaller icon,
// so that a group shows every item without a scroll bar where it can.
class FitItemsToHeight : public QObject
{
public:
    explicit FitItemsToHeight(QListWidget *list)
        : QObject(list)
        , m_list(list)
    {
        list->viewport()->installEventFilter(this);
    }

    void fit()
    {
        int commands = 0;
        int separators = 0;
        for (int i = 0; i < m_list->count(); ++i)
            (m_list->item(i)->text().isEmpty() ? separators : commands) += 1;
        // Not laid out yet: the first real resize fits it.
        if (commands == 0 || m_list->viewport()->width() < 60)
            return;
        const int spacing = m_list->spacing();
        const int room = m_list->viewport()->height() - separators * SeparatorHeight
                         - (commands + separators + 1) * 2 * spacing;
        const int height = std::clamp(room / commands, LowestItem, TallestItem);
        const int icon = std::clamp(height - CaptionRoom, 16, 32);
        // As wide as the page, so that no horizontal scroll bar appears.
        const int width = std::min(ItemWidth, m_list->viewport()->width() - 2 * spacing - 2);
        if (QSize(width, height) == m_size)
            return;
        m_size = QSize(width, height);
        m_list->setIconSize(QSize(icon, icon));
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setSizeHint(QSize(width, m_list->item(i)->text().isEmpty() ? SeparatorHeight : height));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list->viewport() && event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget *m_list;
    QSize m_size;
};

// A disabled item can be neither clicked nor selected; its tooltip says why.
void followCommand(QListWidgetItem *item, const QAction *command)
{
    item->setFlags(command->isEnabled() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
    item->setToolTip(command->toolTip());
}

} // namespace

TSideBar::TSideBar(CommandRegistry &commands, const QList<Group> &groups, QWidget *parent)
    : QToolBox(parent)
    , m_commands(commands)
{
    setObjectName(QStringLiteral("gbars"));
    for (const Group &group : groups)
        addGroup(group);
    connect(this, &QToolBox::currentChanged, this, &TSideBar::onCurrentChanged);
}

void TSideBar::addGroup(const Group &group)
{
    auto *list = new QListWidget;
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setMovement(QListView::Static);
    list->setIconSize(QSize(32, 32));
    list->setSpacing(4);
    for (const Item &entry : group.items) {
        auto *item = new QListWidgetItem(list);
        if (!entry.caption) {
            item->setFlags(Qt::NoItemFlags);
            item->setSizeHint(QSize(ItemWidth, SeparatorHeight));
            continue;
        }
        const QString caption = QString::fromUtf8(entry.caption);
        const QString id = QString::fromLatin1(entry.command);
        QAction *command = m_commands.action(id);
        item->setText(caption);
        item->setIcon(CommandIcon(caption));
        item->setData(ItemCommandRole, id);
        item->setSizeHint(QSize(ItemWidth, TallestItem));
        followCommand(item, command);
        connect(command, &QAction::changed, list, [item, command] { followCommand(item, command); });
    }
    new FitItemsToHeight(list);
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const QString id = item->data(ItemCommandRole).toString();
        if (!id.isEmpty() && (item->flags() & Qt::ItemIsEnabled))
            m_commands.action(id)->trigger();
    });
    const int index = addItem(list, CommandIcon(QString::fromUtf8(group.caption)), QString::fromUtf8(group.caption));
    QAction *open = m_commands.action(QString::fromLatin1(group.openCommand));
    const auto followOpen = [this, index, open] {
        setItemEnabled(index, open->isEnabled());
        setItemToolTip(index, open->toolTip());
    };
    followOpen();
    connect(open, &QAction::changed, this, followOpen);
    m_openCommands << QString::fromLatin1(group.openCommand);
}

int TSideBar::groupIndex(const QString &caption) const
{
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == caption)
            return i;
    return -1;
}

QListWidget *TSideBar::groupItems(const QString &caption) const
{
    return qobject_cast<QListWidget *>(widget(groupIndex(caption)));
}

bool TSideBar::isGroupEnabled(const QString &caption) const
{
    return isItemEnabled(groupIndex(caption));
}

QListWidgetItem *TSideBar::itemFor(const QString &group, const QString &commandId) const
{
    QListWidget *list = groupItems(group);
    for (int i = 0; list && i < list->count(); ++i)
        if (list->item(i)->data(ItemCommandRole).toString() == commandId)
            return list->item(i);
    return nullptr;
}

void TSideBar::openGroup(const QString &caption)
{
    const int index = groupIndex(caption);
    if (index < 0 || !isItemEnabled(index))
        return;
    m_openingGroup = true;
    setCurrentIndex(index);
    m_openingGroup = false;
}

void TSideBar::onCurrentChanged(int index)
{
    // A group opened by the user opens its screen; a command opening it opens the screen itself.
    if (m_openingGroup || index < 0 || index >= m_openCommands.size())
        return;
    QAction *open = m_commands.action(m_openCommands.at(index));
    if (open->isEnabled())
        open->trigger();
}

void TSideBar::clickItem(const QString &group, int index)
{
    QListWidget *list = groupItems(group);
    if (QListWidgetItem *item = list ? list->item(index) : nullptr)
        emit list->itemClicked(item);
}

} // namespace orvo::crm

/*
 * Runs an incremental search from a toolbar line edit and shows the hits in a frameless tree
 * window under it that never takes focus. Each edit bumps a generation counter and restarts a
 * debounce timer. searchNow then runs RunSearch synchronously, pumping events so that further
 * typing can cancel it, and drops any result whose generation is stale. showHits groups
 * consecutive hits of one kind under a bold caption row and stores each hit's index in its row.
 * Keyboard moves and openCurrent use that index to map a row back to m_hits and, through TargetOf,
 * to a navigator jump.
 */
#include "shared/search/searchbox.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/frame/listjumps.h"
#include "common/frame/tmainframe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QThreadPool>
#include <QToolBar>
#include <QTreeWidget>

namespace orvo::search {

namespace {

// A hit row stores its index into m_hits under this role; group, failure and "nothing found" rows
// leave it unset, which is how moveCurrent and openCurrent tell hits apart.
constexpr int HitRole = Qt::UserRole + 1;

const QStringList Headings{QStringLiteral("匹配内容"), QStringLiteral("编号"), QStringLiteral("名称"),
                           QStringLiteral("客户/说明"), QStringLiteral("日期")};

// Escapes three pieces separately: the text before match.from, the match.length matched characters
// wrapped in bold red, and the rest. E.g. field "a<b" with from 1 and length 1 gives "a", a bold
// "&lt;" and "b".
QString highlighted(const SearchHit &hit)
{
    const QString &text = hit.field;
    const TextMatch &m = hit.match;
    return text.left(m.from).toHtmlEscaped() + QStringLiteral("<b style=\"color:#c00000\">")
           + text.mid(m.from, m.length).toHtmlEscaped() + QStringLiteral("</b>")
           + text.mid(m.from + m.length).toHtmlEscaped();
}

} // namespace

HitTarget TargetOf(const SearchHit &hit)
{
    switch (hit.kind) {
    // Customers and contacts both open the customer screen, keyed by the hit's customerKey rather
    // than its own key.
    case Kind::Customer:
    case Kind::Contact:
        return {Jumps::Customers, hit.customerKey};
    case Kind::Product:
        return {Jumps::Products, hit.key};
    case Kind::Contract:
        return {Jumps::Contracts, hit.key};
    case Kind::Service:
        return {Jumps::Services, hit.key};
    case Kind::Employee:
        return {Jumps::Employees, hit.key};
    case Kind::Sale:
    case Kind::BookEntry:
        break;
    }
    // No screen positions on these rows yet: they are not offered.
    return {};
}

SearchBox::SearchBox(TMainFrame &main, const QList<Kind> &kinds, QWidget *parent)
    : QLineEdit(parent)
    , m_main(main)
    , m_kinds(kinds)
    , m_results(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("searchBox"));
    setPlaceholderText(QStringLiteral("搜索客户、联系人、产品… (Ctrl+F)"));
    setClearButtonEnabled(true);
    setMinimumWidth(260);
    setMaximumWidth(360);

    // A window of its own that never takes the focus: typing goes on in the box.
    m_results->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_results->setAttribute(Qt::WA_ShowWithoutActivating);
    m_results->setObjectName(QStringLiteral("searchResults"));
    m_results->setHeaderLabels(Headings);
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    m_results->setFocusPolicy(Qt::NoFocus);
    m_results->header()->setStretchLastSection(false);
    m_results->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_results->setColumnWidth(1, 110);
    m_results->setColumnWidth(2, 150);
    m_results->setColumnWidth(3, 150);
    m_results->setColumnWidth(4, 80);
    connect(m_results, &QTreeWidget::itemDoubleClicked, this, [this] { openCurrent(); });

    m_debounce.setSingleShot(true);
    m_debounce.setInterval(DebounceMs);
    connect(&m_debounce, &QTimer::timeout, this, &SearchBox::searchNow);
    connect(this, &QLineEdit::textEdited, this, [this] {
        ++m_generation; // a search under way for older text stops
        m_debounce.start();
    });
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        // textChanged also fires on programmatic changes such as clear(), so an emptied box stops
        // a pending search and hides the results at once.
        if (text.isEmpty()) {
            m_debounce.stop();
            m_results->hide();
        }
    });
}

SearchBox::~SearchBox() = default;

QList<Kind> SearchBox::offeredKinds() const
{
    QList<Kind> offered;
    for (const Kind kind : KindsAllowed(m_kinds, m_main.permissions())) {
        // Only the kind decides TargetOf's jump name, so a hit with every other field empty is
        // enough to ask for it.
        const QString jump = TargetOf(SearchHit{kind, {}, {}, {}, {}, {}, {}, {}}).jump;
        if (!jump.isEmpty() && m_main.navigator().canJump(jump))
            offered += kind;
    }
    return offered;
}

void SearchBox::searchNow()
{
    // Re-entry is possible while RunSearch's callback pumps events, for instance when the timer
    // fires; restarting the timer keeps a single search running at a time.
    if (m_running) {
        m_debounce.start(); // after the one under way has stopped
        return;
    }
    const QString query = text().trimmed();
    if (query.isEmpty()) {
        m_results->hide();
        return;
    }
    // This run's own generation: an edit while it runs bumps m_generation, the callback then
    // returns true to stop the search, and the check below drops the result.
    const quint64 generation = ++m_generation;
    SearchRequest request{query, offeredKinds(), 20, m_main.dm().session.LoginEmployeeNo};
    m_running = true;
    QList<SearchHit> hits;
    QString failure;
    try {
        // Typing meanwhile is taken in and stops this search.
        hits = RunSearch(m_main.dm(), request, m_main.permissions(), [this, generation] {
            // Events other than socket notifiers are handled here, so keystrokes reach textEdited
            // while the search runs.
            QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
            return generation != m_generation;
        });
    } catch (const DbError &error) {
        TraceRefusal("search", error);
        failure = RefusalText(error);
    }
    m_running = false;
    if (generation != m_generation)
        return;
    if (!failure.isEmpty()) {
        m_hits.clear();
        m_results->clear();
        // A failure row is enabled but not selectable and carries no HitRole, so Enter opens
        // nothing.
        auto *item = new QTreeWidgetItem(m_results, {QStringLiteral("搜索失败：") + failure});
        item->setFlags(Qt::ItemIsEnabled);
        placeResults();
        return;
    }
    showHits(hits);
}

void SearchBox::showHits(const QList<SearchHit> &hits)
{
    m_hits = hits;
    m_results->clear();
    QTreeWidgetItem *group = nullptr;
    Kind groupKind{};
    QFont bold = m_results->font();
    bold.setBold(true);
    for (int i = 0; i < hits.size(); ++i) {
        const SearchHit &hit = hits[i];
        // A group is made for each run of equal kinds, so if a kind comes back after another one
        // it gets a second caption row.
        if (!group || groupKind != hit.kind) {
            groupKind = hit.kind;
            group = new QTreeWidgetItem(m_results, {SearchKind(hit.kind).caption});
            group->setFlags(Qt::ItemIsEnabled);
            group->setFont(0, bold);
            group->setFirstColumnSpanned(true);
        }
        auto *item = new QTreeWidgetItem(group, {QString(), hit.key, hit.name, hit.detail,
                                                 hit.date.isValid() ? hit.date.toString(Qt::ISODate) : QString()});
        item->setData(0, HitRole, i);
        // The match column uses a QLabel so that the bold highlight renders; the label ignores the
        // mouse so that double clicks reach the tree.
        auto *label = new QLabel(highlighted(hit));
        label->setTextFormat(Qt::RichText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_results->setItemWidget(item, 0, label);
    }
    if (hits.isEmpty()) {
        auto *item = new QTreeWidgetItem(m_results, {QStringLiteral("没有找到“%1”").arg(text().trimmed())});
        item->setFlags(Qt::ItemIsEnabled);
    }
    m_results->expandAll();
    // With no current item yet, moveCurrent selects the first hit row.
    moveCurrent(1);
    placeResults();
}

void SearchBox::placeResults()
{
    // The window is at least 720 pixels wide and as tall as the header plus one row height per
    // item plus 6, capped at 480. E.g. a 24-pixel header, one group and three hits at 22 pixels
    // give 24 + 4 × 22 + 6 = 118.
    const int width = qMax(this->width(), 720);
    int rows = 0;
    for (QTreeWidgetItemIterator it(m_results); *it; ++it)
        ++rows;
    const int rowHeight = qMax(m_results->sizeHintForRow(0), fontMetrics().height() + 6);
    const int height = qMin(480, m_results->header()->sizeHint().height() + rows * rowHeight + 6);
    QPoint at = mapToGlobal(QPoint(0, this->height()));
    const QRect window = m_main.frameGeometry();
    // A window that would pass the main frame's right edge is moved left to end there, but never
    // past the frame's left edge.
    if (at.x() + width > window.right())
        at.setX(qMax(window.left(), window.right() - width));
    m_results->setGeometry(QRect(at, QSize(width, height)));
    m_results->show();
    m_results->raise();
}

void SearchBox::moveCurrent(int step)
{
    QList<QTreeWidgetItem *> items;
    for (QTreeWidgetItemIterator it(m_results); *it; ++it)
        if ((*it)->data(0, HitRole).isValid())
            items += *it;
    if (items.isEmpty())
        return;
    const int at = int(items.indexOf(m_results->currentItem()));
    // Moves clamp at both ends instead of wrapping: with three hits, Up on the first stays at
    // index 0 and Down on the third stays at 2.
    const int next = at < 0 ? 0 : qBound(0, at + step, int(items.size()) - 1);
    m_results->setCurrentItem(items[next]);
}

bool SearchBox::openCurrent()
{
    const QTreeWidgetItem *item = m_results->currentItem();
    if (!item || !item->data(0, HitRole).isValid())
        return false;
    const SearchHit &hit = m_hits.at(item->data(0, HitRole).toInt());
    const HitTarget target = TargetOf(hit);
    m_results->hide();
    return m_main.navigator().jump(target.jump, target.argument);
}

void SearchBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        moveCurrent(1);
        return;
    case Qt::Key_Up:
        moveCurrent(-1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter pressed during the debounce pause runs the pending search first, so the row opened
        // belongs to the text as typed and not to an older query.
        if (m_debounce.isActive()) {
            m_debounce.stop();
            searchNow();
        }
        openCurrent();
        return;
    case Qt::Key_Escape:
        m_results->hide();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void SearchBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Losing focus to a popup, such as the line edit's context menu, keeps the results open; any
    // other focus loss hides them.
    if (event->reason() != Qt::PopupFocusReason)
        m_results->hide();
}

SearchBox *AddSearchBox(TMainFrame &main, QToolBar *bar, const QList<Kind> &kinds)
{
    // The first keystroke (and the first save on SQLite) need not wait for it.
    QThreadPool::globalInstance()->start([] { PrepareSearchText(); });
    auto *box = new SearchBox(main, kinds, bar);
    bar->addSeparator();
    bar->addWidget(box);
    auto *shortcut = new QShortcut(QKeySequence::Find, &main);
    // A window shortcut works anywhere in the main frame; it focuses the box with its text
    // selected, so the next keystroke replaces the old query.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, box, [box] {
        box->setFocus(Qt::ShortcutFocusReason);
        box->selectAll();
    });
    // Clearing the box goes through textChanged, which stops the timer and hides results that may
    // hold kinds no longer allowed.
    QObject::connect(&main, &TMainFrame::permissionsChanged, box, [box] { box->clear(); });
    return box;
}

} // namespace orvo::search

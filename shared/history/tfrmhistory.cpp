/*
 * Shows one record's change history as a two-level tree and lets the operator put one old field
 * value back. The constructor builds the widgets and calls reread, which reads the entries through
 * ReadRecordHistory, groups them with GroupByUnit and hands the groups to fill. fill rebuilds the
 * tree and m_lines together, and each field line keeps its index into m_lines, so currentEntry can
 * map the current line back to its entry. gate checks RestoreRefusal again whenever the current
 * line changes. btnrestoreClick restores the value, runs the request's restored callback and
 * rereads.
 */
#include "shared/history/tfrmhistory.h"

#include "common/data/dberror.h"
#include "common/ui/messageseam.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvo::history {

namespace {

// The place of a field's entry in m_lines, kept on its line.
constexpr int EntryRole = Qt::UserRole + 1;

} // namespace

TfrmHistory::TfrmHistory(TdmMain &dm, MessageSeam &messages, const Permissions &permissions,
                         RecordHistoryRequest request, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_permissions(permissions)
    , m_request(std::move(request))
    , m_count(new QLabel(this))
    , m_tree(new QTreeWidget(this))
    , m_btnrestore(new QPushButton(QStringLiteral("恢复此值"), this))
{
    setObjectName(QStringLiteral("TfrmHistory"));
    setWindowTitle(QStringLiteral("修改历史 - %1").arg(m_request.title.isEmpty() ? m_request.key : m_request.title));
    resize(860, 520);
    m_tree->setObjectName(QStringLiteral("tvwhistory"));
    m_tree->setHeaderLabels({QStringLiteral("时间 / 字段"), QStringLiteral("操作员"), QStringLiteral("原值"),
                             QStringLiteral("新值")});
    m_tree->setAlternatingRowColors(true);
    m_tree->setUniformRowHeights(true);
    m_tree->header()->resizeSection(0, 220);
    m_tree->header()->resizeSection(1, 110);
    m_tree->header()->resizeSection(2, 240);
    m_btnrestore->setObjectName(QStringLiteral("btnrestore"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_btnrestore, QDialogButtonBox::ActionRole);
    QPushButton *close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnclose"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_count);
    layout->addWidget(m_tree);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_btnrestore, &QPushButton::clicked, this, &TfrmHistory::btnrestoreClick);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TfrmHistory::gate);
    // The restore button is shown only when the request names a modify code; without one the
    // dialog only displays history.
    m_btnrestore->setVisible(!m_request.modifyCode.isEmpty());
    // Fills the tree before the dialog is first shown.
    reread();
}

void TfrmHistory::reread()
{
    try {
        m_entries = ReadRecordHistory(m_dm, m_request.tables, m_request.key);
    } catch (const DbError &error) {
        // On a read failure the list is emptied rather than left stale; fill still runs, so the
        // tree clears and the count reads 0 saves and 0 fields.
        m_entries.clear();
        ReportRefusal(m_messages, error, QStringLiteral("不能读取修改历史！"));
    }
    fill(GroupByUnit(m_entries));
}

void TfrmHistory::fill(const QList<HistoryUnit> &units)
{
    // The tree and m_lines are cleared together so the indexes stored on lines stay aligned with
    // m_lines.
    m_tree->clear();
    m_lines.clear();
    for (const HistoryUnit &unit : units) {
        auto *save = new QTreeWidgetItem(m_tree);
        save->setText(0, unit.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        save->setText(1, LoginCaption(unit.login));
        QStringList what;
        for (const HistoryEntry &entry : unit.entries) {
            // The save line's summary names each distinct kind once; an entry whose table differs
            // from the request's first table gets that table's caption appended to the operation
            // caption.
            const QString kind = OperationCaption(entry.op)
                                 + (entry.table == m_request.tables.value(0) ? QString() : TableCaption(entry.table));
            if (!what.contains(kind))
                what << kind;
            auto *line = new QTreeWidgetItem(save);
            const FieldFormat format = m_request.formatOf(entry.table, entry.field);
            line->setText(0, m_request.headingOf(entry.table, entry.field));
            // An insert has no old value and a delete no new value, so those cells stay blank.
            line->setText(2, entry.op == QLatin1String("I") ? QString() : ValueText(entry.oldValue, format));
            line->setText(3, entry.op == QLatin1String("D") ? QString() : ValueText(entry.newValue, format));
            line->setToolTip(2, line->text(2));
            line->setToolTip(3, line->text(3));
            // Stores the index this entry is about to take in m_lines, counted across all saves:
            // the first field line gets 0, the next 1, and so on.
            line->setData(0, EntryRole, int(m_lines.size()));
            m_lines << entry;
        }
        save->setText(2, what.join(QStringLiteral("、")));
        save->setFirstColumnSpanned(false);
    }
    m_tree->expandAll();
    m_count->setText(QStringLiteral("共%1次修改，%2个字段").arg(units.size()).arg(m_entries.size()));
    // Clearing the tree dropped the current line, so the button's state is recomputed.
    gate();
}

const HistoryEntry *TfrmHistory::currentEntry() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    // Save lines have no parent and carry no entry, so only field lines yield one.
    if (!item || !item->parent())
        return nullptr;
    const int place = item->data(0, EntryRole).toInt();
    // A stored index outside m_lines gives null instead of an entry.
    return place >= 0 && place < m_lines.size() ? &m_lines.at(place) : nullptr;
}

void TfrmHistory::gate()
{
    const HistoryEntry *entry = currentEntry();
    // Enabled only on a field line that RestoreRefusal accepts; RestoreValue is still the step
    // that shows a refusal on click.
    m_btnrestore->setEnabled(entry && RestoreRefusal(m_permissions, m_request, *entry).isEmpty());
}

void TfrmHistory::btnrestoreClick()
{
    const HistoryEntry *entry = currentEntry();
    if (!entry) {
        m_messages.ShowMessage(QStringLiteral("请先选择要恢复的字段！"));
        return;
    }
    // Copied so the entry does not depend on m_lines, which reread rebuilds after the restore.
    const HistoryEntry chosen = *entry;
    const FieldFormat format = m_request.formatOf(chosen.table, chosen.field);
    if (!m_messages.AskConfirm(QStringLiteral("确认要把“%1”恢复为“%2”吗？")
                                   .arg(m_request.headingOf(chosen.table, chosen.field), ValueText(chosen.oldValue, format))))
        return;
    if (!RestoreValue(m_dm, m_messages, m_permissions, m_request, chosen))
        return;
    // The callback runs only when set, and only after a successful restore, before the history is
    // read again.
    if (m_request.restored)
        m_request.restored();
    reread();
}

} // namespace orvo::history

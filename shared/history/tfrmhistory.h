#pragma once

#include "common/frame/permissions.h"
#include "common/kit/recordhistory.h"
#include "shared/history/historystore.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace orvo {
class MessageSeam;
class TdmMain;
} // namespace orvo

namespace orvo::history {

// "修改历史" of one record: its saves newest first, each with the fields it
// changed, old → new, in the list's headings and formats; "恢复此值" puts the
// chosen old value back through the screen's modify path.
class TfrmHistory : public QDialog
{
    Q_OBJECT
public:
    TfrmHistory(TdmMain &dm, MessageSeam &messages, const Permissions &permissions, RecordHistoryRequest request,
                QWidget *parent = nullptr);

    // Reads the record's history again; a refusal is shown, the list left empty.
    void reread();
    QTreeWidget *tree() const { return m_tree; }
    QPushButton *restoreButton() const { return m_btnrestore; }
    // The entry of the tree's current line, when it is a field.
    const HistoryEntry *currentEntry() const;

public slots:
    void btnrestoreClick();

private:
    void fill(const QList<HistoryUnit> &units);
    void gate();

    TdmMain &m_dm;
    MessageSeam &m_messages;
    Permissions m_permissions;
    RecordHistoryRequest m_request;
    QList<HistoryEntry> m_entries;
    // The entries in the order of the tree's field lines.
    QList<HistoryEntry> m_lines;
    QLabel *m_count;
    QTreeWidget *m_tree;
    QPushButton *m_btnrestore;
};

} // namespace orvo::history

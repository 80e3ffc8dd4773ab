#pragma once

#include "common/data/dataset.h"
#include "common/frame/permissions.h"
#include "shared/history/historystore.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace orvo {
class MessageSeam;
class OptionalDateEdit;
class TdmMain;
} // namespace orvo

namespace orvo::history {

// The whole change history in the maintenance client: every entry the
// operator may read, newest first, filtered by operator, table and time;
// "清除历史..." removes the entries before a chosen day (the log-clearing right).
class TfrmHistoryBrowser : public QDialog
{
    Q_OBJECT
public:
    TfrmHistoryBrowser(TdmMain &dm, MessageSeam &messages, const Permissions &permissions, QWidget *parent = nullptr);
    ~TfrmHistoryBrowser() override;

    // Fills the choices and opens the list; a refusal is shown.
    void FormCreate();
    TDataSet &dstgrid() { return m_dstgrid; }
    HistoryFilter filter() const;
    void setFilter(const HistoryFilter &filter);
    // The day "清除历史..." proposes; the entries before it go.
    void setPurgeDay(const QDate &day) { m_purgeDay = day; }

public slots:
    void btnqryClick();
    void btnpurgeClick();

private:
    QString listStatement(QVariantList &values) const;

    TdmMain &m_dm;
    MessageSeam &m_messages;
    Permissions m_permissions;
    QStringList m_readable;
    QDate m_purgeDay;
    TDataSet m_dstgrid;
    QComboBox *m_login;
    QComboBox *m_table;
    OptionalDateEdit *m_from;
    OptionalDateEdit *m_to;
    QPushButton *m_btnpurge;
    QLabel *m_count;
    QTableView *m_grid;
};

} // namespace orvo::history

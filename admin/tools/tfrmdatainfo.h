#pragma once

#include "admin/tools/storagefigures.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QTimer;
namespace orvo {
class ChartPanel;
class MessageSeam;
class TdmMain;
}

namespace orvo::admin {

// "数据库存储情况": a bar chart of the stored files, the database and its
// write-ahead log, read again every ten seconds while "自动查询" is ticked.
class Tfrmdatainfo : public QDialog
{
    Q_OBJECT
public:
    Tfrmdatainfo(TdmMain &dm, MessageSeam &messages, QWidget *parent = nullptr);

    QCheckBox *chkAuto() const { return m_chkAuto; }
    QTimer *tmrQuery() const { return m_tmrQuery; }
    ChartPanel *chart() const { return m_view; }
    QLabel *note() const { return m_note; }
    // The bars shown: label and bytes, in order; empty before the first tick.
    QList<QPair<QString, qint64>> bars() const { return m_bars; }

public slots:
    // One tick: the figures read and drawn. A refusal is reported once, not
    // every ten seconds; the timer goes on, and a later success ends it.
    void tmrQueryTimer();

private:
    void drawFigures(const StorageFigures &figures);

    TdmMain &m_dm;
    MessageSeam &m_messages;
    ChartPanel *m_view;
    QCheckBox *m_chkAuto;
    QLabel *m_note;
    QTimer *m_tmrQuery;
    QList<QPair<QString, qint64>> m_bars;
    bool m_failing = false;
};

} // namespace orvo::admin

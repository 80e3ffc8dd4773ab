#pragma once

#include <QObject>
#include <QString>

namespace orvo {

class TdmMain;

// Notices to every running client, carried by the database table
// orvo_notices: on PostgreSQL a NOTIFY wakes the readers, on an embedded
// database (one machine) the table is looked at on every tick of the main
// window's timer.
class NoticeChannel : public QObject
{
    Q_OBJECT
public:
    explicit NoticeChannel(TdmMain &dm, QObject *parent = nullptr);

    // Starts receiving on the open connection; notices sent before are not shown.
    void listen();
    void send(const QString &sender, const QString &text); // throws DbError
    // SQLite: looks for new rows (throws DbError). PostgreSQL wakes the reader itself.
    void poll();

signals:
    void received(const QString &sender, const QString &text);

private:
    void onNotification(const QString &name, int source, const QVariant &payload);
    void readNew(); // throws DbError

    TdmMain &m_dm;
    qint64 m_lastSeen = -1; // SQLite: the newest row already shown; -1 = not listening
    bool m_listening = false;
};

} // namespace orvo

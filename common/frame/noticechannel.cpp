#include "common/frame/noticechannel.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"

#include <QSqlDriver>
#include <QSqlQuery>

namespace orvo {

namespace {

// A wake-up only: what to show is read from the table, whose sender column
// the server fills in, so a forged NOTIFY shows nothing.
const QString Channel = QStringLiteral("orvo_notice");

} // namespace

NoticeChannel::NoticeChannel(TdmMain &dm, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
{}

void NoticeChannel::listen()
{
    if (!m_dm.isOpen())
        return;
    m_lastSeen = m_dm.selectValue(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM orvo_notices")).toLongLong();
    m_listening = true;
    if (m_dm.engine() == Engine::SQLite)
        return;
    QSqlDriver *driver = m_dm.cnnMain().driver();
    if (!driver->subscribedToNotifications().contains(Channel))
        driver->subscribeToNotification(Channel);
    connect(driver, &QSqlDriver::notification, this, &NoticeChannel::onNotification, Qt::UniqueConnection);
}

void NoticeChannel::send(const QString &sender, const QString &text)
{
    // On a server the sender is the connected login, whatever is written here.
    m_dm.exec(QStringLiteral("INSERT INTO orvo_notices (sender, text, sent) VALUES (?, ?, GETDATE())"),
              {sender, text});
}

void NoticeChannel::poll()
{
    if (m_dm.engine() == Engine::SQLite)
        readNew();
}

void NoticeChannel::readNew()
{
    if (!m_listening || !m_dm.isOpen())
        return;
    QSqlQuery rows
        = m_dm.exec(QStringLiteral("SELECT id, sender, text FROM orvo_notices WHERE id > ? ORDER BY id"), {m_lastSeen});
    while (rows.next()) {
        m_lastSeen = rows.value(0).toLongLong();
        emit received(rows.value(1).toString(), rows.value(2).toString());
    }
}

void NoticeChannel::onNotification(const QString &name, int, const QVariant &)
{
    if (name != Channel)
        return;
    try {
        readNew();
    } catch (const DbError &error) {
        qWarning("notices not read: %s", error.what());
    }
}

} // namespace orvo

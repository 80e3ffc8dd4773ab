#include "common/frame/noticechannel.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"

#include <QSqlDriver>
#include <QSqlQuery>

namespace orvo {

namespace {

const QString Channel = QStringLiteral("orvo_notice");
const QChar Separator = QChar(0x1f); // between sender and text in a payload

} // namespace

NoticeChannel::NoticeChannel(TdmMain &dm, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
{}

void NoticeChannel::listen()
{
    if (!m_dm.isOpen())
        return;
    if (m_dm.engine() == Engine::SQLite) {
        m_lastSeen = m_dm.selectValue(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM orvo_notices")).toLongLong();
        m_listening = true;
        return;
    }
    QSqlDriver *driver = m_dm.cnnMain().driver();
    if (!driver->subscribedToNotifications().contains(Channel))
        driver->subscribeToNotification(Channel);
    connect(driver, &QSqlDriver::notification, this, &NoticeChannel::onNotification, Qt::UniqueConnection);
    m_listening = true;
}

void NoticeChannel::send(const QString &sender, const QString &text)
{
    if (m_dm.engine() == Engine::SQLite)
        m_dm.exec(QStringLiteral("INSERT INTO orvo_notices (sender, text, sent) VALUES (?, ?, GETDATE())"),
                  {sender, text});
    else
        m_dm.exec(QStringLiteral("SELECT pg_notify(?, ?)"), {Channel, sender + Separator + text});
}

void NoticeChannel::poll()
{
    if (!m_listening || m_dm.engine() != Engine::SQLite || !m_dm.isOpen())
        return;
    QSqlQuery rows
        = m_dm.exec(QStringLiteral("SELECT id, sender, text FROM orvo_notices WHERE id > ? ORDER BY id"), {m_lastSeen});
    while (rows.next()) {
        m_lastSeen = rows.value(0).toLongLong();
        emit received(rows.value(1).toString(), rows.value(2).toString());
    }
}

void NoticeChannel::onNotification(const QString &name, int, const QVariant &payload)
{
    if (name != Channel)
        return;
    const QString text = payload.toString();
    const qsizetype split = text.indexOf(Separator);
    emit received(split < 0 ? QString() : text.left(split), split < 0 ? text : text.mid(split + 1));
}

} // namespace orvo

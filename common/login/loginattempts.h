#pragma once

#include <QString>

class QDialog;
class QLineEdit;

namespace orvo {

class MessageSeam;
class TdmMain;

// The OK of both login dialogs: checks the fields, opens the connection with
// what was typed and gives up after the third failure. One per dialog, so the
// attempts count per dialog.
class LoginAttempts
{
public:
    static constexpr int MaxAttempts = 3;

    struct Fields
    {
        QLineEdit *server;
        QLineEdit *login;
        QLineEdit *password;
    };

    // server and login are handed in and, after a successful OK, handed back.
    LoginAttempts(TdmMain &dm, MessageSeam &messages, const QString &server, const QString &login,
                  const QString &database);

    // Accepts `dialog` once the connection is open, rejects it after the last
    // attempt, and otherwise leaves it open.
    void Ok(QDialog &dialog, const Fields &fields);

    QString server() const { return m_server; }
    QString login() const { return m_login; }
    QString database() const { return m_database; }
    int failures() const { return m_failures; }

private:
    bool connect(const QString &server, const QString &login, const QString &password);

    TdmMain &m_dm;
    MessageSeam &m_messages;
    QString m_server;
    QString m_login;
    QString m_database;
    quint8 m_failures = 0;
};

} // namespace orvo

#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace orvo {

// The one error type of the data layer: carries the server's own text so that
// the screen can show it, plus the code that tells what kind of refusal it was.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &serverText, const QString &nativeCode = {});
    explicit DbError(const QSqlError &error);

    // The connection to the server broke. `reconnected`: a new connection is
    // open but the unit of work in progress is lost; otherwise the server
    // could not be reached again (the next statement tries once more).
    static DbError connectionLost(bool reconnected);

    QString serverText() const { return m_serverText; }
    QString nativeCode() const { return m_nativeCode; }

    // A duplicate key: the caller may retry with the next record number.
    bool isUniqueViolation() const;
    // A duplicate key, or an object of the server (a login, a database, a
    // table) that exists already.
    bool isDuplicate() const;
    // A text longer than its column allows.
    bool isTooLong() const;
    // A row that other rows still refer to (a foreign key).
    bool isStillReferenced() const;
    // Another session holds a lock this statement waited for too long, or
    // the statement ran longer than a session allows.
    bool isLockedElsewhere() const;
    bool isTimedOut() const;
    // A value holding a control character no column keeps.
    bool isControlCharacter() const;
    // The connection broke; serverText() says so and what became of it.
    bool isConnectionLost() const { return m_connectionLost; }

private:
    QString m_serverText;
    QString m_nativeCode;
    bool m_connectionLost = false;
};

// What the user is told of a duplicate key and of a text too long for its
// column, wherever they come from.
QString DuplicateKeyText();
QString TooLongText();
// What the user is told of a row that cannot go because others refer to it.
QString InUseText();
// What the user is told of a lock held elsewhere, a statement that ran too
// long, and a control character in a value.
QString LockedText();
QString TimedOutText();
QString ControlCharacterText();

// A value the data layer refuses before it reaches the engine: a text with
// a control character other than tab and line ends (PostgreSQL stores no NUL).
bool HasControlCharacter(const QString &text);

// What the user is told about a refusal, the one place that decides it: the
// truth when the connection broke, since "try again later" would not help
// then; a duplicate key as `duplicateText` (a screen may document its own);
// a text too long for its column as TooLongText(), since trying again will
// not make it fit; a lock held elsewhere, a time-out and a control
// character as what they are, since the screen's text would hide the cause;
// anything else as the screen's `documentedText`, or, where
// the screen documents none, a row still referred to as InUseText() and
// anything else as the server's reason.
QString RefusalText(const DbError &error, const QString &documentedText = {},
                    const QString &duplicateText = DuplicateKeyText());

// Writes the server's text of a refusal to the error output with what was
// being done, so that a refusal the user sees only as the screen's own text
// (or not at all) can still be traced.
void TraceRefusal(const char *context, const DbError &error);

} // namespace orvo

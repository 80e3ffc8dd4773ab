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

    QString serverText() const { return m_serverText; }
    QString nativeCode() const { return m_nativeCode; }

    // A duplicate key: the caller may retry with the next record number.
    bool isUniqueViolation() const;

private:
    QString m_serverText;
    QString m_nativeCode;
};

} // namespace orvo

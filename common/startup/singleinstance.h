#pragma once

#include <QLockFile>
#include <QString>

namespace orvo {

// A lock held for the life of the process; a second copy of the same program
// started by the same user on the same display finds it taken.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &name);
    bool acquired() const { return m_acquired; }

private:
    QLockFile m_lock;
    bool m_acquired;
};

// Where the lock of `name` lives for the current user.
QString SingleInstanceLockPath(const QString &name);

// The lock name of `program` on the display it shows on (DISPLAY, or
// WAYLAND_DISPLAY): one copy per user and display, so the same user may run
// a second copy on another desktop.
QString SingleInstanceName(const QString &program, const QByteArray &x11Display,
                           const QByteArray &waylandDisplay);
QString SingleInstanceName(const QString &program);

} // namespace orvo

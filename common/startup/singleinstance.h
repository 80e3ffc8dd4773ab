#pragma once

#include <QLockFile>
#include <QString>

namespace orvo {

// A lock held for the life of the process; a second copy of the same program
// started by the same user finds it taken.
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

} // namespace orvo

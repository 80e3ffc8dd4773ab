/*
 * Maps jump names to handlers; a jump to a name nobody registered runs nothing and returns false.
 */
#include "common/frame/navigator.h"

namespace orvo {

Navigator::Navigator(QObject *parent)
    : QObject(parent)
{}

void Navigator::registerJump(const QString &name, const Handler &handler)
{
    // In a release build a second registration of the same name replaces the first handler.
    Q_ASSERT_X(!m_handlers.contains(name), "Navigator::registerJump", qPrintable(name));
    m_handlers.insert(name, handler);
}

bool Navigator::jump(const QString &name, const QVariant &argument) const
{
    const auto handler = m_handlers.constFind(name);
    if (handler == m_handlers.constEnd())
        return false;
    (*handler)(argument);
    return true;
}

} // namespace orvo

#include "common/util/helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>

namespace orvo {

namespace {

// Counting code points keeps a character outside the basic plane whole.
QString codePoints(const QString &text, int n, bool fromLeft)
{
    const QList<uint> all = text.toUcs4();
    const qsizetype count = std::clamp<qsizetype>(n, 0, all.size());
    const QList<uint> part = fromLeft ? all.first(count) : all.last(count);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(part.constData()), part.size());
}

} // namespace

QString LocalComputerName()
{
    return QSysInfo::machineHostName();
}

QString LeftText(const QString &text, int n)
{
    return codePoints(text, n, true);
}

QString RightText(const QString &text, int n)
{
    return codePoints(text, n, false);
}

QString ProgramDir()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString ProgramBaseName()
{
    // Linux programs usually have no extension, so only a real one is cut.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

int BoolToBit(bool value)
{
    return value ? 1 : 0;
}

} // namespace orvo

// Build step: draws the programs' icon into the icon theme's folders.
//   orvo_makeicons OUTDIR   writes OUTDIR/<n>x<n>/apps/orvo.png for each size
#include "common/frame/commandicons.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: orvo_makeicons OUTDIR\n");
        return 2;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args.first()).arg(size);
        const QString file = dir + QStringLiteral("/orvo.png");
        if (!QDir().mkpath(dir) || !orvo::ApplicationLogo(size).save(file, "PNG")) {
            std::fprintf(stderr, "orvo_makeicons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

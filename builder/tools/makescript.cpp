// Build step: turns the plain SQL of schema/ into the enciphered scripts that
// are delivered next to the programs, and names them in orvobuild.INI.
//   orvo_makescript script OUT IN...     concatenate IN files, encipher into OUT
//   orvo_makescript ini INI KEY=VALUE... set keys of [SysFile], keeping the rest
#include "builder/core/cipher.h"
#include "common/config/inifile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

int fail(const QString &text)
{
    std::fprintf(stderr, "orvo_makescript: %s\n", qPrintable(text));
    return 1;
}

int makeScript(const QStringList &args)
{
    QByteArray plain;
    for (const QString &input : args.mid(1)) {
        QFile file(input);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1").arg(input));
        plain += file.readAll();
        plain += "\n";
    }
    QSaveFile out(args.first());
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1").arg(args.first()));
    out.write(orvo::builder::Encipher(plain, orvo::builder::ScriptKeyA(), orvo::builder::DefaultScriptKeyB()));
    return out.commit() ? 0 : fail(QStringLiteral("cannot write %1").arg(args.first()));
}

int writeIni(const QStringList &args)
{
    orvo::TIniFile ini(args.first());
    for (const QString &pair : args.mid(1)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals <= 0 || !ini.WriteString(QStringLiteral("SysFile"), pair.left(equals), pair.mid(equals + 1)))
            return fail(QStringLiteral("cannot write %1 to %2").arg(pair, args.first()));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 3 && args.first() == QLatin1String("script"))
        return makeScript(args.mid(1));
    if (args.size() >= 2 && args.first() == QLatin1String("ini"))
        return writeIni(args.mid(1));
    return fail(QStringLiteral("usage: orvo_makescript script OUT IN... | ini INI KEY=VALUE..."));
}

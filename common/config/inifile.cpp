#include "common/config/inifile.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

namespace orvo {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TIniFile::TIniFile(const QString &fileName)
    : m_fileName(fileName)
{}

QList<TIniFile::Section> TIniFile::load() const
{
    QList<Section> sections;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sections;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.append(Section{line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || sections.isEmpty())
            continue;
        sections.last().entries.append(Entry{line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
    return sections;
}

bool TIniFile::save(const QList<Section> &sections) const
{
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (const Section &section : sections) {
        out << '[' << section.name << "]\n";
        for (const Entry &entry : section.entries)
            out << entry.key << '=' << entry.value << '\n';
        out << '\n';
    }
    out.flush();
    return file.commit();
}

std::optional<QString> TIniFile::find(const QString &section, const QString &key) const
{
    for (const Section &s : load()) {
        if (!sameName(s.name, section))
            continue;
        for (const Entry &entry : s.entries)
            if (sameName(entry.key, key))
                return entry.value;
    }
    return std::nullopt;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return find(section, key).value_or(defaultValue);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const std::optional<QString> text = find(section, key);
    if (!text)
        return defaultValue;
    bool ok = false;
    const int value = text->toInt(&ok);
    return ok ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::optional<QTime> TIniFile::ReadTime(const QString &section, const QString &key) const
{
    const std::optional<QString> text = find(section, key);
    if (!text)
        return std::nullopt;
    const QLocale locale;
    const QStringList formats{QStringLiteral("HH:mm:ss"),
                              QStringLiteral("H:mm:ss"),
                              QStringLiteral("HH:mm"),
                              QStringLiteral("H:mm"),
                              locale.timeFormat(QLocale::LongFormat),
                              locale.timeFormat(QLocale::ShortFormat)};
    for (const QString &format : formats) {
        const QTime time = QTime::fromString(*text, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

bool TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    QList<Section> sections = load();
    auto s = std::find_if(sections.begin(), sections.end(),
                          [&](const Section &candidate) { return sameName(candidate.name, section); });
    if (s == sections.end()) {
        sections.append(Section{section, {}});
        s = sections.end() - 1;
    }
    auto entry = std::find_if(s->entries.begin(), s->entries.end(),
                              [&](const Entry &candidate) { return sameName(candidate.key, key); });
    // A line break would split the entry into a second line.
    QString flat = value;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (entry == s->entries.end())
        s->entries.append(Entry{key, flat});
    else
        entry->value = flat;
    return save(sections);
}

bool TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TIniFile::FormatTime(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

bool TIniFile::WriteTime(const QString &section, const QString &key, const QTime &value)
{
    return WriteString(section, key, FormatTime(value));
}

} // namespace orvo

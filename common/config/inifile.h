#pragma once

#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace orvo {

// An INI file in the classic form: [Section] and Key=Value lines, section and
// key names compared without regard to case, booleans written as 1/0.
// A missing file, key or a value that cannot be read gives the default.
class TIniFile
{
public:
    explicit TIniFile(const QString &fileName);

    QString fileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    // A time of day as the workstation writes it; nullopt when missing or unreadable.
    std::optional<QTime> ReadTime(const QString &section, const QString &key) const;

    // Writers update the file at once; they return false when it cannot be written.
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    bool WriteBool(const QString &section, const QString &key, bool value);
    bool WriteTime(const QString &section, const QString &key, const QTime &value);

    // The time text used in INI files.
    static QString FormatTime(const QTime &time);

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };

    std::optional<QString> find(const QString &section, const QString &key) const;
    QList<Section> load() const;
    bool save(const QList<Section> &sections) const;

    QString m_fileName;
};

} // namespace orvo

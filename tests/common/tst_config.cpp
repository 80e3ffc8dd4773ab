// Configuration files: defaults, unreadable values, where each file lives.
#include "common/config/inifile.h"
#include "common/config/settings.h"
#include "common/data/dmmain.h"
#include "common/frame/tmainframe.h"
#include "common/util/helpers.h"
#include "tests/support/scriptedmessages.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvo;

namespace {

// The shared frame with nothing of a client's own.
class BareFrame : public TMainFrame
{
public:
    BareFrame(TdmMain &dm, MessageSeam &messages)
        : TMainFrame(dm, messages, QStringLiteral("窗口"), QString(), {"维护管理子系统", "", "", "", ""})
    {}

protected:
    bool isCrmClient() const override { return false; }
    bool runLogin() override { return false; }
};

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TstConfig : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(ProgramIniPath());
    }
    void cleanup() { QFile::remove(ProgramIniPath()); }

    void missingFilesGiveDefaults()
    {
        const QString none = m_dir.filePath(QStringLiteral("none.ini"));
        const ConnectionSettings connection = ReadConnectionSettings(none);
        QCOMPARE(connection.DBServer, QStringLiteral("(Local)"));
        QCOMPARE(connection.DBUser, QStringLiteral("sa"));

        const QTime now(9, 30, 0);
        const ReminderSettings reminders = ReadReminderSettings(none, now);
        QCOMPARE(reminders.HourAwoke, true);
        QCOMPARE(reminders.TimedAwoke, false);
        QCOMPARE(reminders.AwokeTime, now);
        QCOMPARE(reminders.AwokeText, QString());

        const OptionSettings options = ReadOptionSettings(none);
        QCOMPARE(options.style, 1);
        QCOMPARE(options.title, QStringLiteral("维护管理子系统"));
        QCOMPARE(options.custem, true);
        QCOMPARE(options.cadpath, QStringLiteral("c:\\acad\\acad.exe"));
    }

    void malformedValuesGiveDefaults()
    {
        const QString path = m_dir.filePath(QStringLiteral("bad.ini"));
        writeFile(path, "[option]\nstyle=three\ncustem=yes please\n[TimeSet]\nHourAwoke=x\nAwokeTime=25:99\n"
                        "garbage line without equals\n");
        QCOMPARE(ReadOptionSettings(path).style, 1);
        QCOMPARE(ReadOptionSettings(path).custem, true);
        const ReminderSettings reminders = ReadReminderSettings(path, QTime(8, 0));
        QCOMPARE(reminders.HourAwoke, true);
        // An unreadable time is reported as such, so the reminder can stay off.
        QVERIFY(!reminders.AwokeTimeRead);
        QVERIFY(!reminders.AwokeTime.isValid());
    }

    void namesAreCaseInsensitiveAndOtherSectionsSurvive()
    {
        const QString path = m_dir.filePath(QStringLiteral("keldor.ini"));
        writeFile(path, "[CONNECTION]\ndbserver=db1:5433,db2:5433\n[Other]\nkeep=中文值\n");
        QCOMPARE(ReadConnectionSettings(path).DBServer, QStringLiteral("db1:5433,db2:5433"));
        QVERIFY(WriteConnectionSettings(path, {QStringLiteral("(Local)"), QStringLiteral("张三")}));
        QCOMPARE(ReadConnectionSettings(path).DBUser, QStringLiteral("张三"));
        QCOMPARE(TIniFile(path).ReadString(QStringLiteral("other"), QStringLiteral("KEEP"), {}),
                 QStringLiteral("中文值"));
    }

    void remindersRoundTrip()
    {
        const QString path = m_dir.filePath(QStringLiteral("wjqsys.ini"));
        ReminderSettings written;
        written.HourAwoke = false;
        written.TimedAwoke = true;
        written.AwokeTime = QTime(17, 45, 10);
        written.AwokeText = QStringLiteral("下班前提交日报");
        QVERIFY(WriteReminderSettings(path, written));
        QVERIFY(readFile(path).contains("HourAwoke=0"));
        QVERIFY(readFile(path).contains("TimedAwoke=1"));
        const ReminderSettings read = ReadReminderSettings(path, QTime(1, 0));
        QCOMPARE(read.HourAwoke, false);
        QCOMPARE(read.TimedAwoke, true);
        QCOMPARE(read.AwokeTime, QTime(17, 45, 10));
        QCOMPARE(read.AwokeText, written.AwokeText);
    }

    void programIniIsNamedAfterTheProgram()
    {
        QCOMPARE(ProgramIniPath(), ProgramDir() + QStringLiteral("tst_config.INI"));
        QCOMPARE(KeldorIniPath(), ProgramDir() + QStringLiteral("KELDOR.INI"));
        QCOMPARE(WjqsysIniPath(), ProgramDir() + QStringLiteral("WJQSYS.INI"));
    }

    void firstCloseWritesDefaultOptionsAndLayoutInCurrentFolder()
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        {
            TdmMain dm;
            test::ScriptedMessages messages;
            BareFrame frame(dm, messages);
            frame.show();
            QCOMPARE(frame.windowTitle(), QStringLiteral("维护管理子系统"));
            frame.close();
        }
        QDir::setCurrent(previous);
        const QByteArray ini = readFile(ProgramIniPath());
        QVERIFY(ini.contains("[option]"));
        QVERIFY(ini.contains("style=1"));
        QVERIFY(ini.contains(QStringLiteral("title=维护管理子系统").toUtf8()));
        QVERIFY(ini.contains("custem=1"));
        QVERIFY(ini.contains("cadpath=c:\\acad\\acad.exe"));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("wjqset.ini"))));
        QVERIFY(!QFile::exists(ProgramDir() + QStringLiteral("wjqset.ini")));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TstConfig)
#include "tst_config.moc"

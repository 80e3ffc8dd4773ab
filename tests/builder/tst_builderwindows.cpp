// The builder's access dialog and main window, answered by a scripted seam.
#include "builder/core/cipher.h"
#include "builder/core/databasebuilder.h"
#include "builder/ui/tfrmmain.h"
#include "builder/ui/tfrmpass.h"
#include "builder/ui/tfrmsapassword.h"
#include "common/config/inifile.h"
#include "common/data/dmmain.h"
#include "common/data/serverlogins.h"
#include "tests/support/scriptedmessages.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace orvo;
using namespace orvo::builder;

class TstBuilderWindows : public QObject
{
    Q_OBJECT
private slots:
    void accessDialog_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("said");
        QTest::newRow("right code") << "mobvalt"
                                    << "mobvalt" << int(QDialog::Accepted) << "";
        QTest::newRow("wrong code") << "guess"
                                    << "guess" << int(QDialog::Rejected) << "";
        QTest::newRow("fields differ") << "mobvalt"
                                       << "mobvalx" << -1 << "系统密码不一致，请重新输入！";
    }
    void accessDialog()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, result);
        QFETCH(QString, said);
        test::ScriptedMessages messages;
        Tfrmpass dialog(messages, [](const QString &code) { return code == QLatin1String("mobvalt"); });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy finished(&dialog, &QDialog::finished);
        // Typed as a keyboard user does: Enter moves on, and Enter on "确  定" presses it.
        dialog.edt1()->setFocus();
        QTest::keyClicks(dialog.edt1(), first);
        QTest::keyClick(dialog.edt1(), Qt::Key_Return);
        QCOMPARE(dialog.focusWidget(), dialog.edt2());
        QTest::keyClicks(dialog.edt2(), second);
        QTest::keyClick(dialog.edt2(), Qt::Key_Return);
        auto *ok = qobject_cast<QPushButton *>(dialog.focusWidget());
        QVERIFY(ok && ok->text() == QStringLiteral("确  定"));
        QTest::keyClick(ok, Qt::Key_Return);
        if (result < 0) {
            QCOMPARE(finished.count(), 0); // stays open, both fields cleared
            QVERIFY(dialog.edt1()->text().isEmpty() && dialog.edt2()->text().isEmpty());
        } else {
            QCOMPARE(dialog.result(), result);
        }
        QCOMPARE(messages.texts().join(QString()), said);
    }

    void connectionChecksAndDisconnect()
    {
        test::ScriptedMessages messages;
        TdmMain dm;
        TfrmMain window(dm, messages, m_dir.filePath(QStringLiteral("orvobuild.INI")));
        QVERIFY(!window.btnBuild()->isEnabled());
        QVERIFY(!window.edtUserID()->isEnabled());

        window.edtServer()->clear();
        window.btnConnectionClick();
        window.edtServer()->setText(m_dir.filePath(QStringLiteral("x.db")));
        window.rbSQLClick();
        QVERIFY(window.edtUserID()->isEnabled());
        window.btnConnectionClick();
        QCOMPARE(messages.texts(), (QStringList{"请输入服务器名称！", "如选择SQL用户登录，则必须输入用户名称！"}));

        window.rbNTClick();
        window.edtServer()->setText(m_dir.filePath(QStringLiteral("missing/x.db")));
        window.btnConnectionClick();
        QCOMPARE(messages.texts().last(),
                 QStringLiteral("数据库文件所在的文件夹不存在：%1")
                     .arg(QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("missing")))));
        QVERIFY(!window.btnBuild()->isEnabled());

        window.edtServer()->setText(m_dir.filePath(QStringLiteral("x.db")));
        window.btnConnectionClick();
        QVERIFY(window.btnBuild()->isEnabled());
        QCOMPARE(window.btnConnection()->text(), QStringLiteral("断开(&D)"));
        QCOMPARE(messages.texts().last(),
                 QStringLiteral("已经连接到%1服务器！").arg(m_dir.filePath(QStringLiteral("x.db"))));

        window.btnConnectionClick();
        QCOMPARE(window.edtServer()->text(), QStringLiteral("(Local)"));
        QVERIFY(!window.btnBuild()->isEnabled());
        QVERIFY(window.rbNT()->isChecked());
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("x.db")))); // nothing left behind
    }

    void buildThroughTheWindow()
    {
        const QString ini = m_dir.filePath(QStringLiteral("orvobuild.INI"));
        const QString script = m_dir.filePath(QStringLiteral("orvo.script"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Encipher("CREATE TABLE orvo_logins (login VARCHAR(20) PRIMARY KEY, hash TEXT NOT NULL, "
                            "isadmin INTEGER NOT NULL DEFAULT 0)\nGO\nCREATE TABLE czyqx (czy TEXT, qxbh TEXT)\nGO\n",
                            ScriptKeyA(), DefaultScriptKeyB()));
        file.close();

        test::ScriptedMessages messages;
        TdmMain dm;
        TfrmMain window(dm, messages, ini);
        window.edtServer()->setText(m_dir.filePath(QStringLiteral("built.db")));
        window.btnConnectionClick();
        window.btnBuildClick();
        QCOMPARE(messages.texts().last(), QStringLiteral("系统配置文件（orvobuild.INI）不存在！"));

        TIniFile(ini).WriteString(QStringLiteral("SysFile"), QStringLiteral("sqlFile"), script);
        messages.dialogAnswers << [](QDialog &dialog) {
            auto &password = static_cast<TfrmSaPassword &>(dialog);
            password.edtPassword1()->setText(QStringLiteral("初始口令"));
            password.edtPassword2()->setText(QStringLiteral("初始口令"));
            password.btnOkClick();
            return dialog.result();
        };
        QSignalSpy finished(&window, &TfrmMain::buildFinished);
        window.btnBuildClick();
        QCOMPARE(messages.texts().last(), QStringLiteral("系统数据库构造成功！"));
        QVERIFY(window.built());
        QCOMPARE(finished.count(), 1); // the program ends
        QVERIFY(ServerLogins(dm).CheckPassword(QStringLiteral("sa"), QStringLiteral("初始口令")));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TstBuilderWindows)
#include "tst_builderwindows.moc"

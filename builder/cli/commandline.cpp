/*
 * Reads the builder's command line and its secrets, then takes one of three paths: print a hash of
 * an access code, rewrite a built database's search index, or build a database from a script.
 * Secrets (access, login, password, sa-password, demo-password) come from a --secrets file or from
 * standard input, never from the arguments. A build checks every input before it connects, locates
 * and reads the script, connects, then builds and sets the first logins in a callback. Exit codes
 * are 2 for bad usage or unreadable standard input, 1 for any other failure and 0 for success.
 */
#include "builder/cli/commandline.h"

#include "builder/core/builderconfig.h"
#include "builder/core/databasebuilder.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/passwordhash.h"
#include "common/data/serverlogins.h"
#include "common/startup/secretlines.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QIODevice>

#include <cstdio>

namespace orvo::builder {

namespace {

// Login added as an operator when the build loads demo data.
const QString DemoOperator = QStringLiteral("demo");

// Messages go to standard error, so in this file only hashAccessCode writes to standard output.
void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}


// Returns false only when the file cannot be opened; otherwise the whole file is decoded as UTF-8
// into `text`.
bool readPlainFile(const QString &path, QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromUtf8(file.readAll());
    return true;
}

// Only the first input line is read, trimmed of surrounding spaces; an empty line exits with 2 and
// prints nothing on standard output. Otherwise the hash is printed as an [Access] section with a
// CodeHash key.
int hashAccessCode(QIODevice &input)
{
    const QString code = QString::fromUtf8(input.readLine()).trimmed();
    if (code.isEmpty()) {
        say(QStringLiteral("请在标准输入中给出构造密码。"));
        return 2;
    }
    std::printf("[Access]\nCodeHash=%s\n", HashPassword(code).toLatin1().constData());
    return 0;
}

struct Options
{
    QString server;
    bool osAuthentication = false;
    QString script;
    QString demo;
    QString secretsFile;
    QString database;
    bool reindex = false;
};

// QCommandLineParser::parse rejects unknown options, and the caller turns a false return into exit
// code 2.
bool parse(const QStringList &arguments, Options &options)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("server"), QStringLiteral("server"), QStringLiteral("SERVER")});
    parser.addOption({QStringLiteral("os-auth"), QStringLiteral("operating-system account")});
    parser.addOption({QStringLiteral("script"), QStringLiteral("script"), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("demo data"), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("secrets"), QStringLiteral("secrets"), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("database"), QStringLiteral("database"), QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("reindex"), QStringLiteral("write the search index anew")});
    if (!parser.parse(arguments)) {
        say(parser.errorText());
        return false;
    }
    options.server = parser.value(QStringLiteral("server"));
    options.osAuthentication = parser.isSet(QStringLiteral("os-auth"));
    options.script = parser.value(QStringLiteral("script"));
    options.demo = parser.value(QStringLiteral("demo"));
    options.secretsFile = parser.value(QStringLiteral("secrets"));
    options.database = parser.value(QStringLiteral("database"));
    options.reindex = parser.isSet(QStringLiteral("reindex"));
    return true;
}

// Checks run in a fixed order and each returns 1 before any connection: the access code against
// the builder ini, the server, the login, the sa password, the database name, and the demo
// password when --demo is given.
int build(const Options &options, const QHash<QString, QString> &secrets)
{
    const QString iniPath = BuilderIniPath();
    if (!CheckAccessCode(iniPath, secrets.value(QStringLiteral("access")))) {
        say(QStringLiteral("密码无效或者不正确取消对系统进行构造操作，系统将退出！"));
        return 1;
    }
    if (options.server.isEmpty()) {
        say(QStringLiteral("请输入服务器名称！"));
        return 1;
    }
    BuildTarget target;
    target.server = options.server;
    target.osAuthentication = options.osAuthentication;
    target.login = secrets.value(QStringLiteral("login"));
    target.password = secrets.value(QStringLiteral("password"));
    if (!target.osAuthentication && target.login.isEmpty()) {
        say(QStringLiteral("如选择SQL用户登录，则必须输入用户名称！"));
        return 1;
    }
    const QString saPassword = secrets.value(QStringLiteral("sa-password"));
    if (saPassword.isEmpty()) {
        say(QStringLiteral("请给出超级用户 sa 的口令（sa-password）。"));
        return 1;
    }
    if (!options.database.isEmpty() && !TDatabaseBuilder::IsPlainDatabaseName(options.database)) {
        say(PlainDatabaseNameText());
        return 1;
    }
    const QString demoPassword = secrets.value(QStringLiteral("demo-password"));
    if (!options.demo.isEmpty() && demoPassword.isEmpty()) {
        say(QStringLiteral("请给出演示操作员 demo 的口令（demo-password）。"));
        return 1;
    }

    // The engine is taken from the server text alone and is used here only to find the script when
    // --script is absent.
    const Engine engine = ParseLoginTarget(options.server, QString()).engine;
    QString scriptPath = options.script;
    if (scriptPath.isEmpty()) {
        const ScriptLocation location = LocateScript(iniPath, engine);
        if (!location.found) {
            say(location.message);
            return 1;
        }
        scriptPath = location.path;
    }
    QString script;
    QString message;
    if (!ReadScript(scriptPath, ScriptKeyB(iniPath), script, message)) {
        say(message);
        return 1;
    }
    QString demo;
    // A demo file that reads successfully but is empty leaves `demo` empty, so no demo operator is
    // added even though its password was required.
    if (!options.demo.isEmpty() && !readPlainFile(options.demo, demo)) {
        say(QStringLiteral("打开源文件错误，请检查文件是否正确！"));
        return 1;
    }

    TdmMain dm;
    TDatabaseBuilder builder(dm);
    if (!options.database.isEmpty())
        builder.setDatabaseName(options.database);
    try {
        // A failed connection prints the builder's text and then the server's text.
        builder.Connect(target);
    } catch (const DbError &error) {
        say(builder.ConnectFailureText());
        say(error.serverText());
        return 1;
    }
    say(QStringLiteral("已经连接到%1服务器！").arg(options.server));
    try {
        // The callback works on the built database: it sets sa's first login and adds the demo
        // operator only when there is demo text.
        builder.Build(script, demo, [&](TdmMain &database) {
            TDatabaseBuilder::SetFirstLogin(database, saPassword);
            if (!demo.isEmpty())
                ServerLogins(database).Add(DemoOperator, demoPassword);
        });
    } catch (const DbError &error) {
        say(builder.BuildFailureText(error));
        say(error.serverText());
        return 1;
    }
    say(QStringLiteral("系统数据库构造成功！"));
    return 0;
}

// The search index of a built database written anew, with the login of a
// build (the database's owner on PostgreSQL).
int reindex(const Options &options, const QHash<QString, QString> &secrets)
{
    // Unlike a build, a reindex needs no access code and no sa or demo password, only the server
    // and a login.
    if (options.server.isEmpty()) {
        say(QStringLiteral("请输入服务器名称！"));
        return 1;
    }
    BuildTarget target;
    target.server = options.server;
    target.osAuthentication = options.osAuthentication;
    target.login = secrets.value(QStringLiteral("login"));
    target.password = secrets.value(QStringLiteral("password"));
    if (!target.osAuthentication && target.login.isEmpty()) {
        say(QStringLiteral("如选择SQL用户登录，则必须输入用户名称！"));
        return 1;
    }
    TdmMain dm;
    TDatabaseBuilder builder(dm);
    if (!options.database.isEmpty())
        builder.setDatabaseName(options.database);
    try {
        builder.Connect(target);
    } catch (const DbError &error) {
        say(builder.ConnectFailureText());
        say(error.serverText());
        return 1;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        // The elapsed milliseconds are shown as seconds with one decimal; for example, 2345 ms
        // prints as 2.3.
        const qint64 rows = builder.Reindex();
        say(QStringLiteral("搜索索引已重建：%1 条记录，用时 %2 秒。").arg(rows).arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    } catch (const DbError &error) {
        say(QStringLiteral("搜索索引重建失败。"));
        say(error.serverText());
        return 1;
    }
    return 0;
}

} // namespace

// Wraps the process's stdin in a QFile; if it cannot be opened, the run exits with 2.
int RunCommandLine(const QStringList &arguments)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 2;
    return RunCommandLine(arguments, input);
}

int RunCommandLine(const QStringList &arguments, QIODevice &standardInput)
{
    // This flag is checked before parsing because the parser does not register it and would reject
    // it; when present, every other option is ignored.
    if (arguments.contains(QLatin1String("--hash-access-code")))
        return hashAccessCode(standardInput);
    Options options;
    if (!parse(arguments, options))
        return 2;
    QHash<QString, QString> secrets;
    // Without --secrets, the secret lines are read from the given standard input; a --secrets file
    // that cannot be opened exits with 1.
    if (options.secretsFile.isEmpty()) {
        secrets = ReadSecretLines(standardInput);
    } else {
        QFile file(options.secretsFile);
        if (!file.open(QIODevice::ReadOnly)) {
            say(QStringLiteral("打开源文件错误，请检查文件是否正确！"));
            return 1;
        }
        secrets = ReadSecretLines(file);
    }
    return options.reindex ? reindex(options, secrets) : build(options, secrets);
}

} // namespace orvo::builder

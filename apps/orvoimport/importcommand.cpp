#include "apps/orvoimport/importcommand.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/logintarget.h"
#include "common/frame/permissions.h"
#include "common/startup/secretlines.h"
#include "common/transfer/tablesource.h"
#include "crm/customers/customerimport.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace orvo {

namespace {

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

const QString Usage = QStringLiteral(
    "用法：orvoimport --server 服务器名 --kind customers --match number|name|phone|email [--dry-run] "
    "[--sheet 工作表] [--encoding utf-8|gb18030] [--database 数据库] [--os-auth] 文件"
    "（login= 与 password= 从标准输入读入）");

} // namespace

int RunImportCommand(const QStringList &arguments, QIODevice &standardInput, QTextStream &out, const QString &programDir)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("server"), QStringLiteral("server"), QStringLiteral("SERVER")});
    parser.addOption({QStringLiteral("kind"), QStringLiteral("kind"), QStringLiteral("KIND")});
    parser.addOption({QStringLiteral("match"), QStringLiteral("match key"), QStringLiteral("KEY")});
    parser.addOption({QStringLiteral("dry-run"), QStringLiteral("only show the outcomes")});
    parser.addOption({QStringLiteral("sheet"), QStringLiteral("sheet"), QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("encoding"), QStringLiteral("encoding"), QStringLiteral("ENCODING")});
    parser.addOption({QStringLiteral("database"), QStringLiteral("database"), QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("os-auth"), QStringLiteral("operating-system account")});
    if (!parser.parse(arguments)) {
        say(parser.errorText());
        return 2;
    }
    const QString server = parser.value(QStringLiteral("server"));
    const std::optional<crm::MatchKey> key = crm::MatchKeyFromWord(parser.value(QStringLiteral("match")));
    const QString kind = parser.value(QStringLiteral("kind"));
    const QString encoding = parser.value(QStringLiteral("encoding")).toLower();
    if (server.isEmpty() || !key || parser.positionalArguments().size() != 1
        || !(encoding.isEmpty() || encoding == QLatin1String("utf-8") || encoding == QLatin1String("gb18030"))) {
        say(Usage);
        return 2;
    }
    if (kind != crm::CustomerImportKind) {
        say(QStringLiteral("不能导入“%1”：可导入的种类是 customers。").arg(kind));
        return 2;
    }
    const QString file = parser.positionalArguments().constFirst();

    ConnectionParams params = ParseLoginTarget(server, programDir);
    if (parser.isSet(QStringLiteral("database")))
        params.database = parser.value(QStringLiteral("database"));
    params.osAuthentication = parser.isSet(QStringLiteral("os-auth"));
    if (!params.osAuthentication) {
        const QHash<QString, QString> secrets = ReadSecretLines(standardInput);
        params.user = secrets.value(QStringLiteral("login"));
        params.password = secrets.value(QStringLiteral("password"));
        if (params.user.isEmpty()) {
            say(QStringLiteral("请先登录！标准输入中没有 login= 一行。"));
            return 1;
        }
    }
    TdmMain dm;
    try {
        dm.open(params);
    } catch (const DbError &error) {
        say(QStringLiteral("不能登录到服务器 %1：%2").arg(server, error.serverText()));
        return 1;
    }
    dm.session.LoginOperator = params.user;

    SourceOptions options;
    options.sheet = parser.value(QStringLiteral("sheet"));
    if (encoding == QLatin1String("utf-8"))
        options.encoding = TextEncoding::Utf8;
    else if (encoding == QLatin1String("gb18030"))
        options.encoding = TextEncoding::Gb18030;
    try {
        std::unique_ptr<TableSource> source = OpenTableSource(file, options);
        crm::ParsedFile parsed = crm::ReadCustomerFile(dm, *source, ReadSavedMapping(crm::CustomerImportKind, crm::CustomerImportFields()));
        for (const QString &problem : std::as_const(parsed.problems))
            say(problem);
        crm::ImportCounts counts;
        if (parser.isSet(QStringLiteral("dry-run"))) {
            counts = crm::PlanCustomerImport(dm, parsed.rows, *key);
        } else {
            // On PostgreSQL the server refuses what the login may not do (and
            // knows its administrators); an embedded file has only the codes.
            if (params.engine == Engine::SQLite && !params.osAuthentication) {
                crm::PlanCustomerImport(dm, parsed.rows, *key);
                const Permissions permissions = Permissions::Read(dm, params.user);
                for (const QString &code : crm::CustomerImportCodes(parsed.rows))
                    if (!permissions.holds(code)) {
                        say(QStringLiteral("没有执行该操作的权限（%1），没有导入任何记录。").arg(code));
                        return 1;
                    }
            }
            counts = crm::ApplyCustomerImport(dm, parsed.rows, *key, QFileInfo(file).fileName());
        }
        for (const crm::PlannedRow &row : std::as_const(parsed.rows))
            out << crm::OutcomeText(row) << '\n';
        out << crm::CountsText(counts) << '\n';
        out.flush();
        return counts.refused == 0 ? 0 : 1;
    } catch (const TransferError &error) {
        say(error.text());
    } catch (const DbError &error) {
        say(QStringLiteral("导入失败，没有写入任何记录：%1").arg(error.serverText()));
    }
    return 1;
}

} // namespace orvo

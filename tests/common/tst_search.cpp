// The search on the engine of the run: each kind of fragment against a small
// fixture with the exact hits; the index after insert, modify, delete, a
// plain statement and a rolled-back save; the operator's rights, and on
// PostgreSQL what an operator's own login reads from the index; the
// server's tokens equal the client's.
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/serverlogins.h"
#include "common/data/transaction.h"
#include "common/frame/permissions.h"
#include "common/search/searchindex.h"
#include "common/search/searchtext.h"
#include "tests/support/testdatabase.h"

#include <QCoreApplication>
#include <QSqlQuery>

using namespace orvo;
using namespace orvo::search;

namespace {

// The process id keeps the login apart from other test programs on the same server; for pid
// 1234567 the suffix is 1234567 % 100000 = 34567, giving "sclerk34567".
const QString Clerk = QStringLiteral("sclerk%1").arg(QCoreApplication::applicationPid() % 100000);
// The password holds a quote and non-ASCII characters, so adding the login and opening a
// connection with it must carry both through unchanged.
const QString Password = QStringLiteral("口令's");

// Every request from search() asks for all of these kinds, so any hit of the wrong kind shows up
// in the expected lists.
const QList<Kind> AllKinds{Kind::Customer, Kind::Contact, Kind::Product, Kind::Sale,
                           Kind::Contract, Kind::Service, Kind::Employee, Kind::BookEntry};

// {number, name, keyword, tel, published}
struct CustomerRow
{
    const char *idnum;
    const char *name;
    const char *keyword;
    const char *tel;
    bool published;
};

// C004 is the only unpublished row, so the rights tests hinge on it. C001 has the only telephone
// number and C002 the only keyword. C006 to C019 are built from characters with several readings,
// or surname-only readings, that readings_data lists.
const CustomerRow Customers[] = {
    {"C001", "李明朗", "", "010-8888 1234", true},
    {"C002", "华为技术有限公司", "通信", "", true},
    {"C003", "臺灣精密機械", "", "", true},
    {"C004", "王府井百货", "", "", false},
    {"C005", "ＡＢＣ贸易", "", "", true},
    {"C006", "单田芳", "", "", true},
    {"C007", "曾国藩", "", "", true},
    {"C008", "长城", "", "", true},
    {"C009", "银行", "", "", true},
    {"C010", "重庆", "", "", true},
    {"C011", "尉迟恭", "", "", true},
    {"C012", "万俟高", "", "", true},
    {"C013", "仇英", "", "", true},
    {"C014", "朴正", "", "", true},
    {"C015", "解放", "", "", true},
    {"C016", "区小", "", "", true},
    {"C017", "查良镛", "", "", true},
    {"C018", "盖聂", "", "", true},
    {"C019", "覃宁", "", "", true},
};

// Renders a hit as its kind's character, a colon and the record key. For example, kind 'C' and key
// "C001" give "C:C001", the form every expected list uses.
QString hitText(const SearchHit &hit)
{
    return QString(QLatin1Char(char(hit.kind))) + QLatin1Char(':') + hit.key;
}

QStringList hitTexts(const QList<SearchHit> &hits)
{
    QStringList texts;
    for (const SearchHit &hit : hits)
        texts += hitText(hit);
    // Sorting makes the comparisons ignore the order in which RunSearch ranks its hits.
    texts.sort();
    return texts;
}

} // namespace

class TstSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>();
        TdmMain &dm = m_db->dm();
        // The rebuild runs before the fixture exists, so every entry the later searches find was
        // written by the index's upkeep on insert, not by a rebuild.
        RebuildSearchIndex(dm);
        fillFixture(dm);
    }

    void normalises_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Traditional characters fold to simplified ones; full-width Latin letters fold to ASCII
        // and are lowercased.
        QTest::newRow("traditional") << QStringLiteral("臺灣") << QStringLiteral("台湾");
        QTest::newRow("full width") << QStringLiteral("ＡＢＣ") << QStringLiteral("abc");
        // Separators are dropped and only the digits stay, which is why "8888-12" can later match
        // "8888 12".
        QTest::newRow("phone") << QStringLiteral("010-8888 1234") << QStringLiteral("01088881234");
        // The full-width comma disappears while the CJK characters stay, so "Ａ座，１０１室" becomes
        // "a座101室".
        QTest::newRow("mixed") << QStringLiteral("Ａ座，１０１室") << QStringLiteral("a座101室");
    }

    void normalises()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NormaliseForSearch(text), expected);
    }

    void readings_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QStringList>("expected");
        // Each row is named after its character, so a failure names the character at fault.
        const auto row = [](const char *c, QStringList readings) {
            QTest::newRow(c) << QString::fromUtf8(c) << readings;
        };
        row("单", {"dan", "shan", "chan"});
        row("曾", {"ceng", "zeng"});
        row("长", {"chang", "zhang"});
        row("行", {"xing", "hang"});
        row("重", {"chong", "zhong"});
        row("仇", {"qiu"});
        row("朴", {"piao"});
        row("解", {"xie"});
        row("区", {"ou"});
        row("查", {"zha"});
        row("盖", {"ge"});
        row("覃", {"qin"});
        row("尉", {"yu"});
        row("万", {"mo"});
        row("俟", {"qi"});
        row("臺", {"tai"});
    }

    // Every reading the issue names is there (others may be too).
    void readings()
    {
        QFETCH(QString, character);
        QFETCH(QStringList, expected);
        // Only the first code point is looked up; toUcs4 keeps a character outside the basic plane
        // as one value instead of two UTF-16 halves.
        const QStringList syllables = CharacterInfo(character.toUcs4().front()).syllables;
        for (const QString &s : expected)
            QVERIFY2(syllables.contains(s), qPrintable(character + QLatin1Char(' ') + s + QLatin1String(": ") + syllables.join(QLatin1Char(','))));
    }

    void matches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        // The matched column holds the slice of the original text that the match covers, which is
        // not the normalised form.
        QTest::addColumn<QString>("matched"); // empty: no match
        const auto row = [](const char *text, const char *query, const char *matched) {
            QTest::newRow(query) << QString::fromUtf8(text) << QString::fromUtf8(query) << QString::fromUtf8(matched);
        };
        // The rows cover initials only, a full first syllable plus initials, full pinyin, pinyin
        // mixed with characters, and upper case. All of them must land on the same three
        // characters.
        row("北京李明朗公司", "lml", "李明朗");
        row("北京李明朗公司", "liml", "李明朗");
        row("北京李明朗公司", "liminglang", "李明朗");
        row("北京李明朗公司", "li明朗", "李明朗");
        row("北京李明朗公司", "LML", "李明朗");
        // The third letter g is not an initial of 朗, so this query must not match at all.
        row("北京李明朗公司", "lmg", "");
        row("臺灣精密機械", "台湾", "臺灣");
        row("台湾精密机械", "精密機械", "精密机械");
        // The separators differ on each side, yet the returned span covers "8888 12" in the
        // original text, including its space.
        row("电话 010-8888 1234", "8888-12", "8888 12");
        row("ＡＢＣ贸易", "abc", "ＡＢＣ");
        // The full-width query matches half-width text, so normalisation applies to the query as
        // well as to the text.
        row("abc", "ＡＢ", "ab");
        row("王", "wang", "王");
    }

    void matches()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QString, matched);
        const TextMatch m = MatchSearch(text, query);
        // from and length index the unnormalised text. For "ＡＢＣ贸易" with "abc", mid(0, 3) must give
        // back the three full-width letters.
        QCOMPARE(m.found() ? text.mid(m.from, m.length) : QString(), matched);
    }

    void finds_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char *query, QStringList expected) {
            QTest::newRow(query) << QString::fromUtf8(query) << expected;
        };
        // B:1 is 王五 in the book of employee 00000001, the employee search() passes. 王六 sits in
        // employee 00000002's book, so B:2 is absent. C004 appears because everything() sees
        // unpublished customers.
        row("王", {"B:1", "C:C004", "L:L001"});
        row("华为", {"C:C002"});
        row("精密机械", {"C:C003"});
        // 精密 is also in the product name of P001, so one query returns hits of two kinds.
        row("精密", {"C:C003", "P:P001"});
        row("lml", {"C:C001"});
        row("liml", {"C:C001"});
        row("liminglang", {"C:C001"});
        row("li明朗", {"C:C001"});
        row("台湾", {"C:C003"});
        row("臺灣", {"C:C003"});
        row("abc", {"C:C005"});
        row("ＡＢＣ", {"C:C005"});
        // These find C001 through its telephone column. 13912 finds the contact L001 through its
        // mobile number.
        row("8888", {"C:C001"});
        row("8888-12", {"C:C001"});
        row("13912", {"L:L001"});
        // Rows from here on search each surname or multi-reading name by every reading the
        // readings test requires, and some also by initials.
        row("shantianfang", {"C:C006"});
        row("dtf", {"C:C006"});
        row("zengguofan", {"C:C007"});
        row("cgf", {"C:C007"});
        row("zhangcheng", {"C:C008"});
        row("changcheng", {"C:C008"});
        row("yinhang", {"C:C009"});
        row("yinxing", {"C:C009"});
        row("chongqing", {"C:C010"});
        row("zhongqing", {"C:C010"});
        row("yuchigong", {"C:C011"});
        row("moqigao", {"C:C012"});
        row("qiuying", {"C:C013"});
        row("piaozheng", {"C:C014"});
        row("xiefang", {"C:C015"});
        row("ouxiao", {"C:C016"});
        row("zhaliangyong", {"C:C017"});
        row("genie", {"C:C018"});
        row("qinning", {"C:C019"});
        // A full syllable followed by a single initial, matching the contact 张三.
        row("zhangs", {"L:L002"});
        // A one-letter query and a two-digit one return no hits, although 王 and 8888 contain them.
        row("w", {});
        row("88", {});
    }

    void finds()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        QCOMPARE(hitTexts(search(query, everything())), expected);
    }

    void unpublishedNeedTheRight()
    {
        // Neither granted code is the one that opens unpublished customers, so C004 drops out of
        // the 王 results while B:1 and L:L001 stay.
        const Permissions clerk = Permissions::Granting(Clerk, {QStringLiteral("1901002"), QStringLiteral("1901006")});
        QCOMPARE(hitTexts(search(QStringLiteral("王"), clerk)), QStringList({"B:1", "L:L001"}));
        // The contact person of an unpublished customer is hidden with it.
        QCOMPARE(hitTexts(search(QStringLiteral("张三"), clerk)), QStringList());
        // With every right, the same contact is found, so only the owner's unpublished state hid
        // it.
        QCOMPARE(hitTexts(search(QStringLiteral("张三"), everything())), QStringList({"L:L002"}));
        // Without the screen's right, nothing of its kind.
        const Permissions productsOnly = Permissions::Granting(Clerk, {QStringLiteral("1901006")});
        // With 1901006 alone, C003 drops out of the 精密 results and the product P001 remains.
        QCOMPARE(hitTexts(search(QStringLiteral("精密"), productsOnly)), QStringList({"P:P001"}));
    }

    // Each change is a plain statement through dm.exec with no client search code involved, so the
    // index can only follow through the database's own upkeep.
    void keptWithEverySave()
    {
        TdmMain &dm = m_db->dm();
        // The sq value is the one the fixture writes for published rows, so the row is visible to
        // everything().
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) VALUES ('C100', '赵钱孙', '公开')"));
        QCOMPARE(hitTexts(search(QStringLiteral("zqs"), everything())), QStringList({"C:C100"}));
        dm.exec(QStringLiteral("UPDATE custerminfo SET custerm = '周吴郑' WHERE idnum = 'C100'"));
        // The old name's tokens must be gone, not merely joined by the new ones.
        QCOMPARE(hitTexts(search(QStringLiteral("zqs"), everything())), QStringList());
        QCOMPARE(hitTexts(search(QStringLiteral("zwz"), everything())), QStringList({"C:C100"}));
        // A new number moves the row's entry.
        dm.exec(QStringLiteral("UPDATE custerminfo SET idnum = 'C101' WHERE idnum = 'C100'"));
        QCOMPARE(hitTexts(search(QStringLiteral("zwz"), everything())), QStringList({"C:C101"}));
        // Counts raw index rows, because a stale entry under the old key would be invisible to
        // search() if the base row no longer matches.
        QCOMPARE(indexRows(QStringLiteral("C100")), 0);
        {
            // The Transaction is destroyed without a commit, so the update and any index change it
            // made roll back together.
            Transaction transaction(dm);
            dm.exec(QStringLiteral("UPDATE custerminfo SET custerm = '冯陈褚' WHERE idnum = 'C101'"));
            // not committed: rolled back
        }
        QCOMPARE(hitTexts(search(QStringLiteral("zwz"), everything())), QStringList({"C:C101"}));
        QCOMPARE(hitTexts(search(QStringLiteral("fcc"), everything())), QStringList());
        // Several rows at once, as a paste or an import writes them.
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) SELECT 'X' || idnum, custerm || '分公司', sq "
                               "FROM custerminfo WHERE idnum IN ('C002', 'C003')"));
        QCOMPARE(hitTexts(search(QStringLiteral("分公司"), everything())), QStringList({"C:XC002", "C:XC003"}));
        dm.exec(QStringLiteral("DELETE FROM custerminfo WHERE idnum IN ('C101', 'XC002', 'XC003')"));
        QCOMPARE(hitTexts(search(QStringLiteral("分公司"), everything())), QStringList());
        QCOMPARE(hitTexts(search(QStringLiteral("zwz"), everything())), QStringList());
        QCOMPARE(indexRows(QStringLiteral("C101")), 0);
        // A rebuild gives what the triggers kept.
        const QStringList before = allTokens(dm);
        RebuildSearchIndex(dm);
        QCOMPARE(allTokens(dm), before);
    }

    // PostgreSQL: the triggers' tokens are the client's, and an operator's
    // own login reads from the index only what its screens may list.
    void serverSide()
    {
        // The server-side token function and the per-login reading of the index exist only on
        // PostgreSQL.
        if (!postgres())
            QSKIP("PostgreSQL only");
        TdmMain &dm = m_db->dm();
        // The texts mix traditional and full-width forms, multi-reading characters, a phone number
        // and enclosed characters, so client and server must agree on every folding rule.
        const QStringList texts{QStringLiteral("臺灣 ＡＢＣ-12 李明朗"), QStringLiteral("单曾长行重 尉迟 010-8888"),
                                QStringLiteral("㈱ Ｘ座 ①②③")};
        for (const QString &text : texts) {
            QStringList expected = SearchTokens({text});
            for (QString &t : expected)
                t.prepend(QLatin1Char('c'));
            expected.sort();
            QStringList server;
            // unnest turns the returned array into one row per token.
            QSqlQuery q = dm.exec(QStringLiteral("SELECT unnest(orvo_search_tokens('C', ?))"), {text});
            while (q.next())
                server += q.value(0).toString();
            server.sort();
            QCOMPARE(server, expected);
        }

        // Drops a role left by an earlier run with the same pid suffix, so the following Add can
        // create it.
        dm.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(Clerk));
        ServerLogins(dm).Add(Clerk, Password);
        // The clerk's operator row points at employee 00000002 and holds only 1901002, read by the
        // server rather than by a Permissions object.
        dm.exec(QStringLiteral("INSERT INTO czyjl (czy, glygbh) VALUES (?, '00000002')"), {Clerk});
        dm.exec(QStringLiteral("INSERT INTO czyqx VALUES (?, '1901002')"), {Clerk});
        // A second connection under the clerk's own login, so the index rows it reads are what the
        // server lets that role see.
        TdmMain op;
        ConnectionParams params = m_db->params();
        params.user = Clerk;
        params.password = Password;
        op.open(params);
        const auto keys = [&op](const QString &kind) {
            QStringList list;
            QSqlQuery q = op.exec(QStringLiteral("SELECT reckey FROM orvo_search WHERE kind = ?"), {kind});
            while (q.next())
                list += q.value(0).toString();
            list.sort();
            return list;
        };
        QVERIFY(!keys(QStringLiteral("C")).contains(QStringLiteral("C004")));
        QVERIFY(keys(QStringLiteral("C")).contains(QStringLiteral("C001")));
        // L002 belongs to the unpublished C004, so it is hidden along with its customer.
        QCOMPARE(keys(QStringLiteral("L")), QStringList({"L001"}));
        QCOMPARE(keys(QStringLiteral("P")), QStringList());  // no 1901006
        // The employee of this login is 00000002, whose group owns entry 2. search() passes
        // 00000001 and finds B:1 instead.
        QCOMPARE(keys(QStringLiteral("B")), QStringList({"2"})); // his own book only
        // Both writes to the index must fail under the operator's login; only the server's upkeep
        // may change it.
        QVERIFY_THROWS_EXCEPTION(DbError, op.exec(QStringLiteral("INSERT INTO orvo_search (kind, reckey, tokens) "
                                                                 "VALUES ('C', 'Z', '{}')")));
        QVERIFY_THROWS_EXCEPTION(DbError, op.exec(QStringLiteral("DELETE FROM orvo_search")));
        // With the right, the unpublished customer too.
        dm.exec(QStringLiteral("INSERT INTO czyqx VALUES (?, '1903011')"), {Clerk});
        QVERIFY(keys(QStringLiteral("C")).contains(QStringLiteral("C004")));
        QCOMPARE(keys(QStringLiteral("L")), QStringList({"L001", "L002"}));
        op.close();
        // Removes the clerk's rows before the role itself, so a later run starts from nothing.
        dm.exec(QStringLiteral("DELETE FROM czyqx WHERE czy = ?"), {Clerk});
        dm.exec(QStringLiteral("DELETE FROM czyjl WHERE czy = ?"), {Clerk});
        dm.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(Clerk));
    }

private:
    bool postgres() const { return test::TestEngine() == Engine::PostgreSQL; }

    // The empty code list carries no rights of its own; the searches made with this value still
    // return unpublished customers and every kind.
    static Permissions everything()
    {
        return Permissions::Granting(QStringLiteral("sa"), {});
    }

    QList<SearchHit> search(const QString &query, const Permissions &permissions)
    {
        // Employee 00000001 decides which address book the B hits come from.
        SearchRequest request{query, AllKinds, 20, QStringLiteral("00000001")};
        return RunSearch(m_db->dm(), request, permissions);
    }

    int indexRows(const QString &key)
    {
        // PostgreSQL keeps the index in orvo_search; the other engine keeps it in orvo_search_doc.
        // Both key rows by reckey.
        const QString table = postgres() ? QStringLiteral("orvo_search") : QStringLiteral("orvo_search_doc");
        return m_db->dm().selectValue(QStringLiteral("SELECT count(*) FROM %1 WHERE reckey = ?").arg(table), {key}).toInt();
    }

    QStringList allTokens(TdmMain &dm)
    {
        // On PostgreSQL the token array is sorted and joined with spaces, so both engines yield
        // one space-separated string per row.
        const QString sql = postgres()
            ? QStringLiteral("SELECT kind, reckey, array_to_string(ARRAY(SELECT unnest(tokens) ORDER BY 1), ' ') FROM orvo_search")
            : QStringLiteral("SELECT kind, reckey, tokens FROM orvo_search_doc");
        QStringList rows;
        QSqlQuery q = dm.exec(sql);
        while (q.next()) {
            // Tokens are sorted again per row, and the rows as a whole, so the comparison ignores
            // storage order on either engine.
            QStringList tokens = q.value(2).toString().split(QLatin1Char(' '));
            tokens.sort();
            rows += q.value(0).toString() + q.value(1).toString() + QLatin1Char('=') + tokens.join(QLatin1Char(' '));
        }
        rows.sort();
        return rows;
    }

    void fillFixture(TdmMain &dm)
    {
        // The published flag becomes one of two sq values; only C004 gets the unpublished one.
        for (const CustomerRow &c : Customers)
            dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, keyword, tel, sq) VALUES (?, ?, ?, ?, ?)"),
                    {QString::fromUtf8(c.idnum), QString::fromUtf8(c.name), QString::fromUtf8(c.keyword),
                     QString::fromUtf8(c.tel), c.published ? QStringLiteral("公开") : QStringLiteral("未公开")});
        // L001 belongs to published C001 and has the mobile number 13912345678. L002 belongs to
        // unpublished C004.
        dm.exec(QStringLiteral("INSERT INTO linker (idnum, linkid, personname, handphone) VALUES "
                               "('C001', 'L001', '王小二', '13912345678'), ('C004', 'L002', '张三', '')"));
        dm.exec(QStringLiteral("INSERT INTO productinfo (idnum, prodname, spec) VALUES ('P001', '精密机床', 'JM-2000')"));
        // Address-book entries reach their owner through txl.lxrlbbh, then lxrlb.lxrzbh, then
        // lxrz.syrbh. Entry 1 belongs to 00000001 and entry 2 to 00000002.
        dm.exec(QStringLiteral("INSERT INTO rsxx (ygbh, xm) VALUES ('00000001', '赵丽'), ('00000002', '钱多')"));
        dm.exec(QStringLiteral("INSERT INTO lxrz (lxrzbh, lxrzmc, syrbh) VALUES (1, '朋友', '00000001'), "
                               "(2, '同学', '00000002')"));
        dm.exec(QStringLiteral("INSERT INTO lxrlb (lxrlbbh, lxrlbmc, lxrzbh) VALUES (1, '老', 1), (2, '新', 2)"));
        dm.exec(QStringLiteral("INSERT INTO txl (lxrbh, xm, lxrlbbh) VALUES (1, '王五', 1), (2, '王六', 2)"));
    }

    std::unique_ptr<test::TestDatabase> m_db;
};

ORVO_DATABASE_TEST_MAIN(TstSearch)
#include "tst_search.moc"

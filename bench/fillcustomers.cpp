// Fills an existing suite database with generated customers and two contact
// persons each, for the customer-screen benchmark:
//   orvo_bench_fill --server TARGET [--os-auth] --customers N [--activities-each A]
//                   [--contracts-each C] [--fees-each F] [--services-each S] [--products-each P]
//                   [--sales-each D] [--seed S]
// A sales document has four lines of the products already stored (of a few
// generated ones when there are none) and totals that are the lines' sum.
// Products are filed under 60 types (20 on each of three levels), those of a
// customer under one of the ten first third-level types; every tenth carries
// a picture of about 200 KB.
// Without --os-auth the lines "login=..." and "password=..." are read from
// standard input. Keys continue after the rows already stored. Everything is
// written in one transaction with multi-row INSERT statements.
#include "bench/benchconnection.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <cstdio>

using namespace orvo;

namespace {

// Pairs a Chinese word with its romanized spelling. Generated names take the text, and web and
// mail addresses take the spelling.
struct Word
{
    // UTF-8 text. It is converted with QString::fromUtf8 wherever it is used.
    const char *text;
    // Plain ASCII. It is read with fromLatin1 and joined into domain names and mail local parts,
    // so it must stay lowercase letters only.
    const char *pinyin;
};

// Trade names of companies.
const Word brands[] = {
    {"华信", "huaxin"},     {"恒通", "hengtong"},   {"瑞丰", "ruifeng"},   {"金达", "jinda"},
    {"宏远", "hongyuan"},   {"新科", "xinke"},      {"天成", "tiancheng"}, {"鑫源", "xinyuan"},
    {"永盛", "yongsheng"},  {"东方", "dongfang"},   {"嘉禾", "jiahe"},     {"富达", "fuda"},
    {"中泰", "zhongtai"},   {"佳和", "jiahe"},      {"博远", "boyuan"},    {"正大", "zhengda"},
    {"汇丰", "huifeng"},    {"长城", "changcheng"}, {"海纳", "haina"},     {"明德", "mingde"},
    {"同创", "tongchuang"}, {"万达", "wanda"},      {"盛世", "shengshi"},  {"凯瑞", "kairui"},
    {"联创", "lianchuang"}, {"广源", "guangyuan"},  {"诚信", "chengxin"},  {"顺发", "shunfa"},
    {"开元", "kaiyuan"},    {"德润", "derun"},      {"安泰", "antai"},     {"兴业", "xingye"},
    {"和信", "hexin"},      {"启明", "qiming"},     {"立信", "lixin"},     {"金桥", "jinqiao"},
    {"远航", "yuanhang"},   {"华美", "huamei"},     {"百川", "baichuan"},  {"天宇", "tianyu"},
    {"荣昌", "rongchang"},  {"聚力", "juli"},       {"骏马", "junma"},     {"润泽", "runze"},
    {"晨光", "chenguang"},  {"国泰", "guotai"},     {"信达", "xinda"},     {"恒昌", "hengchang"},
    {"鼎盛", "dingsheng"},  {"沃德", "wode"},
};

// Lines of business, with the word for the e-mail domain.
const Word industries[] = {
    {"科技", "tech"},         {"贸易", "trade"},          {"机械制造", "machine"}, {"电子", "elec"},
    {"化工", "chem"},         {"纺织", "textile"},        {"建材", "build"},       {"物流", "logistics"},
    {"食品", "food"},         {"医药", "pharma"},         {"软件", "soft"},        {"信息技术", "it"},
    {"环保科技", "eco"},      {"汽车配件", "auto"},       {"服饰", "fashion"},     {"家具", "furniture"},
    {"印刷", "print"},        {"包装", "pack"},           {"照明", "light"},       {"光电", "opto"},
    {"新材料", "material"},   {"精密仪器", "instrument"}, {"通信设备", "telecom"}, {"农业发展", "agri"},
    {"餐饮管理", "catering"}, {"广告传媒", "media"},      {"建筑工程", "cons"},    {"文化传播", "culture"},
    {"教育咨询", "edu"},      {"商贸", "trading"},
};

// Three of the five entries are the same suffix, so pick() chooses it three times in five.
const char *const companySuffixes[] = {"有限公司", "有限公司", "有限公司", "股份有限公司", "有限责任公司"};
const char *const districts[] = {"高新区", "经济开发区", "工业园区", "新区", "城区", "开发区", "城南区", "城北区"};
const char *const roads[]
    = {"人民路", "中山路",   "解放路",   "建设路", "长江路", "黄河路", "和平路", "新华路", "文化路", "创业路",
       "科技路", "工业大道", "滨江大道", "学府路", "东风路", "胜利路", "青年路", "团结路", "光明路", "友谊路"};
// Local part of the company mail address, joined to the generated domain as "sales@domain".
const char *const mailboxes[] = {"info", "sales", "service", "contact", "office"};

// Compound surnames take two characters. A full name is therefore two to four characters: surname
// plus a one- or two-character given name.
const Word surnames[] = {
    {"王", "wang"},     {"李", "li"},     {"张", "zhang"}, {"刘", "liu"},   {"陈", "chen"}, {"杨", "yang"},
    {"黄", "huang"},    {"赵", "zhao"},   {"吴", "wu"},    {"周", "zhou"},  {"徐", "xu"},   {"孙", "sun"},
    {"马", "ma"},       {"朱", "zhu"},    {"胡", "hu"},    {"郭", "guo"},   {"何", "he"},   {"高", "gao"},
    {"林", "lin"},      {"罗", "luo"},    {"郑", "zheng"}, {"梁", "liang"}, {"谢", "xie"},  {"宋", "song"},
    {"唐", "tang"},     {"许", "xu"},     {"韩", "han"},   {"冯", "feng"},  {"邓", "deng"}, {"曹", "cao"},
    {"欧阳", "ouyang"}, {"司马", "sima"},
};

const Word givenNames[] = {
    {"伟", "wei"},        {"芳", "fang"},      {"娜", "na"},        {"敏", "min"},        {"静", "jing"},
    {"丽", "li"},         {"强", "qiang"},     {"磊", "lei"},       {"军", "jun"},        {"洋", "yang"},
    {"勇", "yong"},       {"艳", "yan"},       {"杰", "jie"},       {"娟", "juan"},       {"涛", "tao"},
    {"明", "ming"},       {"超", "chao"},      {"秀英", "xiuying"}, {"霞", "xia"},        {"平", "ping"},
    {"刚", "gang"},       {"桂英", "guiying"}, {"建华", "jianhua"}, {"志强", "zhiqiang"}, {"海燕", "haiyan"},
    {"晓东", "xiaodong"}, {"文博", "wenbo"},   {"子轩", "zixuan"},  {"雨婷", "yuting"},   {"浩然", "haoran"},
};

const char *const hobbies[]
    = {"羽毛球", "乒乓球", "旅游", "摄影", "钓鱼", "书法", "围棋", "登山", "游泳", "读书", "音乐", "高尔夫"};

// Used when the database's own dictionaries are empty.
const char *const fallbackTypes[] = {"重点客户", "普通客户", "潜在客户", "代理商", "合作伙伴"};
// Like the other fallback lists, this is used only when readColumn finds no non-blank value in its
// table, so the matching Dictionaries list is never empty.
const char *const fallbackSources[] = {"电话营销", "老客户介绍", "展会", "网站咨询", "招投标"};
const char *const fallbackStates[] = {"初步接触", "意向客户", "正式签约", "长期合作"};
const char *const fallbackVocations[] = {"制造业", "批发零售", "信息技术", "建筑工程", "物流运输"};
const char *const fallbackPositions[] = {"总经理", "副总经理", "采购经理", "财务经理", "销售经理", "技术主管"};
const char *const fallbackCurrencies[] = {"人民币"};
const char *const fallbackInvoiceTypes[] = {"普通发票", "增值税专用发票"};

// One row of the cityinfo table, or one of the four built-in cities when that table yields none.
struct City
{
    QString name;
    QString shortName; // as in company names
    QString areaCode;
    QString postcode;
    QString province;
    // Lowercased on read. customer() may prefix its first two letters to the mail domain.
    QString pinyin;
};

// What a sales line copies of a product.
struct SoldProduct
{
    // Copied into the sales line as it stands, without trimming.
    QString name;
    QString specification; // the product's model and size, as stored
    // Sale price times 100, rounded with qRound64. sale() multiplies it by 100 again to reach the
    // 1/10 000 yuan unit of the line columns.
    qint64 cents = 0;
};

// Lookup values the Generator draws from. readDictionaries fills each list with at least one
// entry, which pick() needs.
struct Dictionaries
{
    QStringList types;
    QStringList sources;
    QStringList states;
    QStringList vocations;
    QStringList positions;
    QStringList currencies;
    QStringList invoiceTypes;
    QList<SoldProduct> products;
    QList<City> cities;
};

// Turns a fixed array of UTF-8 literals into a QStringList, keeping their order. It is used to
// build the fallback lists.
template<size_t N>
QStringList texts(const char *const (&list)[N])
{
    QStringList result;
    for (const char *text : list)
        result << QString::fromUtf8(text);
    return result;
}

// Runs a one-column query and keeps each value after trimming. Null and blank values are dropped.
// The fallback replaces the result only when nothing is left, never merged with it.
QStringList readColumn(TdmMain &dm, const QString &sql, const QStringList &fallback)
{
    QStringList values;
    QSqlQuery query = dm.exec(sql);
    while (query.next()) {
        const QString value = query.value(0).toString().trimmed();
        if (!value.isEmpty())
            values << value;
    }
    return values.isEmpty() ? fallback : values;
}

// The name a company takes from its city: "苏州" for 苏州市, "恩施" for
// 恩施土家族苗族自治州, "阿里" for 阿里地区.
QString shortCityName(const QString &city)
{
    // Two-character stems of ethnic names that appear inside autonomous-prefecture names. The
    // shortest prefix before any of them becomes the short name.
    static const char *const peoples[] = {"土家", "苗族", "藏族", "羌族", "彝族", "布依", "侗族", "哈尼",     "壮族",
                                          "傣族", "白族", "景颇", "傈僳", "回族", "蒙古", "朝鲜", "柯尔克孜", "哈萨克"};
    if (city.endsWith(QStringLiteral("自治州"))) {
        qsizetype cut = city.size();
        for (const char *people : peoples) {
            const qsizetype at = city.indexOf(QString::fromUtf8(people));
            // Only a match after the first character counts, so a stem at position 0 cannot cut
            // the name to nothing. With no match the full prefecture name is kept.
            if (at > 0)
                cut = qMin(cut, at);
        }
        return city.left(cut);
    }
    // The suffixes are tried in this order and only one is removed. The length test keeps at least
    // two characters, so a name with one character before "市" is returned whole.
    for (const QString &suffix :
         {QStringLiteral("地区"), QStringLiteral("市"), QStringLiteral("县"), QStringLiteral("盟")})
        if (city.endsWith(suffix) && city.size() > suffix.size() + 1)
            return city.chopped(suffix.size());
    return city;
}

// Reads every lookup list from the open database and falls back to built-in values where a table
// is empty. After this call every list is non-empty.
Dictionaries readDictionaries(TdmMain &dm)
{
    Dictionaries d;
    d.types = readColumn(dm, QStringLiteral("SELECT type FROM custermtype ORDER BY idnum"), texts(fallbackTypes));
    d.sources = readColumn(dm, QStringLiteral("SELECT srcname FROM custermsrc ORDER BY idnum"), texts(fallbackSources));
    d.states = readColumn(dm, QStringLiteral("SELECT state FROM custermstate ORDER BY idnum"), texts(fallbackStates));
    d.vocations
        = readColumn(dm, QStringLiteral("SELECT vocationname FROM vocation ORDER BY idnum"), texts(fallbackVocations));
    d.positions = readColumn(dm, QStringLiteral("SELECT name FROM ocupyinfo ORDER BY idnum"), texts(fallbackPositions));
    d.currencies = readColumn(dm, QStringLiteral("SELECT coilname FROM coiltype ORDER BY idnum"), texts(fallbackCurrencies));
    d.invoiceTypes
        = readColumn(dm, QStringLiteral("SELECT typename FROM invoicetype ORDER BY idnum"), texts(fallbackInvoiceTypes));
    // Sales lines copy the first thousand products; the prices are kept in cents.
    QSqlQuery products = dm.exec(QStringLiteral("SELECT prodname, spec, sailprice FROM productinfo "
                                                "WHERE prodname IS NOT NULL ORDER BY idnum LIMIT 1000"));
    // The price is read as a double. A null sailprice becomes 0 cents, and the line then carries a
    // zero unit price.
    while (products.next())
        d.products << SoldProduct{products.value(0).toString(), products.value(1).toString(),
                                  qRound64(products.value(2).toDouble() * 100)};
    // Sixty made-up products. brands holds 50 and kinds 6 entries, so i % 50 and i % 6 stay in
    // range. Prices run from 50 000 cents up to 50 000 + 59 × 12 345 = 778 355 cents.
    if (d.products.isEmpty()) {
        static const char *const kinds[] = {"激光打印机", "交换机", "服务器", "笔记本电脑", "投影机", "路由器"};
        for (int i = 0; i < 60; ++i)
            d.products << SoldProduct{QString::fromUtf8(brands[i % 50].text) + QString::fromUtf8(kinds[i % 6]),
                                      QStringLiteral("M-%1").arg(100 + i * 37), 50000 + qint64(i) * 12345};
    }
    // The single bound value selects the domestic rows. Rows are taken in key order, and rows with
    // an empty name are skipped below.
    QSqlQuery cities = dm.exec(
        QStringLiteral("SELECT cityinfo, qh, yb, provice, pym FROM cityinfo WHERE country = ? ORDER BY idnum"),
        {QStringLiteral("中国")});
    while (cities.next()) {
        City city{cities.value(0).toString(), {},
                  cities.value(1).toString(), cities.value(2).toString(),
                  cities.value(3).toString(), cities.value(4).toString().toLower()};
        if (city.name.isEmpty())
            continue;
        city.shortName = shortCityName(city.name);
        d.cities << city;
    }
    // With no usable city row, four built-in cities are used. Two of them have a province equal to
    // their name, so customer() treats them as municipalities.
    if (d.cities.isEmpty()) {
        d.cities = {{QStringLiteral("北京市"), QStringLiteral("北京"), QStringLiteral("010"), QStringLiteral("100000"),
                     QStringLiteral("北京市"), QStringLiteral("bjs")},
                    {QStringLiteral("上海市"), QStringLiteral("上海"), QStringLiteral("021"), QStringLiteral("200000"),
                     QStringLiteral("上海市"), QStringLiteral("shs")},
                    {QStringLiteral("苏州市"), QStringLiteral("苏州"), QStringLiteral("0512"), QStringLiteral("215000"),
                     QStringLiteral("江苏省"), QStringLiteral("szs")},
                    {QStringLiteral("杭州市"), QStringLiteral("杭州"), QStringLiteral("0571"), QStringLiteral("310000"),
                     QStringLiteral("浙江省"), QStringLiteral("hzs")}};
    }
    return d;
}

// The numeric maximum of the keys made only of digits; 0 for none.
qint64 maxNumericKey(TdmMain &dm, const QString &sql)
{
    // Keys that do not parse as a whole number after trimming are ignored. Negative numbers never
    // raise the maximum, so an empty table or a table of non-numeric keys gives 0, and numbering
    // starts at 1.
    qint64 max = 0;
    QSqlQuery query = dm.exec(sql);
    while (query.next()) {
        bool ok = false;
        const qint64 n = query.value(0).toString().trimmed().toLongLong(&ok);
        if (ok && n > max)
            max = n;
    }
    return max;
}

// Builds table rows from the dictionaries with one seeded random generator. The same seed and the
// same call order give the same data. Each public method returns its values in column order,
// matching the column count of the BatchInsert for that table.
class Generator
{
public:
    // Only a reference to the dictionaries is stored. The Dictionaries object must outlive the
    // Generator, as it does in main, where both live in the same scope.
    Generator(const Dictionaries &d, quint32 seed)
        : m_d(d)
        , m_random(seed)
    {}

    // One custerminfo row in table order; domain and area code are kept for the contacts.
    QVariantList customer(const QString &idnum, QString &domain, QString &areaCode)
    {
        // Every random draw advances m_random. Adding, removing or reordering a draw changes all
        // data generated after it for a given seed.
        const City &city = pick(m_d.cities);
        const Word &brand = pick(brands);
        const Word &industry = pick(industries);
        const QString brandText = QString::fromUtf8(brand.text);
        const QString industryText = QString::fromUtf8(industry.text);
        const QString name = city.shortName + brandText + industryText + QString::fromUtf8(pick(companySuffixes));

        // The domain is brand spelling plus industry spelling, half the time with the city's first
        // two letters in front. It ends in ".com.cn" two times in three, otherwise ".com".
        domain = QString::fromLatin1(brand.pinyin) + QString::fromLatin1(industry.pinyin);
        if (m_random.bounded(2))
            domain = city.pinyin.left(2) + domain;
        domain += m_random.bounded(3) ? QStringLiteral(".com.cn") : QStringLiteral(".com");
        const QString mail = QString::fromLatin1(pick(mailboxes)) + QLatin1Char('@') + domain;
        QString web = QStringLiteral("www.") + domain;
        // Long domains make a web address over 20 characters. In that case a shorter one is built
        // from the brand spelling alone.
        if (web.size() > 20)
            web = QStringLiteral("www.%1.cn").arg(QString::fromLatin1(brand.pinyin));

        // A province equal to the city name marks a municipality. The province is then left out so
        // the address does not repeat the name.
        const bool municipality = city.province == city.name;
        const QString address
            = (municipality ? QString() : city.province) + city.name + QString::fromUtf8(pick(districts))
              + QString::fromUtf8(pick(roads)) + QStringLiteral("%1号").arg(1 + m_random.bounded(999))
              + (m_random.bounded(3) == 0 ? QStringLiteral("%1栋%2室")
                                                .arg(1 + m_random.bounded(20))
                                                .arg(101 + m_random.bounded(20) * 100 + m_random.bounded(20))
                                          : QString());
        // Passed back through the reference so linker() can format the contacts' phone numbers
        // with the same area code.
        areaCode = city.areaCode;
        const QString tel = city.areaCode + QLatin1Char('-') + digits(8, true);
        const QString fax = city.areaCode + QLatin1Char('-') + digits(8, true);
        // About three customers in ten get no gateway number. The rest get "1065" followed by
        // eight digits.
        const QString smsgate = m_random.bounded(10) < 3 ? QString() : QStringLiteral("1065") + digits(8, false);
        // A log-uniform amount: 10 raised to a power between 1 and 5, rounded to two decimals, so
        // from 10 up to just under 100 000.
        const double income = qRound(std::pow(10.0, 1.0 + 4.0 * m_random.generateDouble()) * 100) / 100.0;
        // Also log-uniform. 10^0.7 truncates to 5 and 10^3.7 to 5011, so headcounts run from 5 to
        // 5011, with small firms as common per decade as large ones.
        const int workers = int(std::pow(10.0, 0.7 + 3.0 * m_random.generateDouble()));
        const QString bz = QStringLiteral("%1%2%3行业客户，主营%3相关产品与服务，%4年成立，员工约%5人。")
                               .arg(city.shortName, brandText, industryText)
                               .arg(1985 + m_random.bounded(38))
                               .arg(workers);
        const int release = m_random.bounded(10);
        // Seventy percent get "公开", twenty percent "未公开", and ten percent an empty value.
        const QString sq = release < 7 ? QStringLiteral("公开") : release < 9 ? QStringLiteral("未公开") : QString();

        // Twenty-four values, matching customerInsert. contract(), fee(), service() and sale()
        // read index 1 (the company name) and index 2 (the brand) from this list.
        return {idnum,
                name,
                brandText,
                QStringLiteral("中国"),
                QStringLiteral("86"),
                city.province,
                city.name,
                city.postcode,
                city.areaCode,
                mail,
                web,
                income,
                workers,
                pick(m_d.vocations),
                pick(m_d.types),
                pick(m_d.sources),
                pick(m_d.states),
                address,
                tel,
                fax,
                smsgate,
                digits(8, true),
                bz,
                sq};
    }

    // One linker row in table order.
    QVariantList linker(const QString &idnum, const QString &linkid, const QString &areaCode, const QString &domain)
    {
        // A contact's mail address reuses the surname and given-name spellings with the customer's
        // domain, for example "wangwei@" plus the domain.
        const Word &surname = pick(surnames);
        const Word &given = pick(givenNames);
        const QString name = QString::fromUtf8(surname.text) + QString::fromUtf8(given.text);
        // Days are limited to 1–28, so every month gives a valid date. Years span 40 values from
        // 1960.
        const QDateTime birth(QDate(1960 + m_random.bounded(40), 1 + m_random.bounded(12), 1 + m_random.bounded(28)),
                              QTime(0, 0));
        const QString position = pick(m_d.positions);
        QString love = QString::fromUtf8(pick(hobbies));
        if (m_random.bounded(2))
            love += QStringLiteral("、") + QString::fromUtf8(pick(hobbies));
        // Twelve values, matching linkerInsert. The mobile number is "1", one of 3, 5, 7 or 8,
        // then nine digits, eleven digits in all. The second office phone is filled for half the
        // contacts.
        return {idnum,
                linkid,
                name,
                birth,
                phone(areaCode),
                QStringLiteral("1%1%2").arg(QStringLiteral("3578").at(m_random.bounded(4))).arg(digits(9, false)),
                m_random.bounded(2) ? phone(areaCode) : QString(),
                love,
                position,
                QString::fromLatin1(surname.pinyin) + QString::fromLatin1(given.pinyin) + QLatin1Char('@') + domain,
                QString(),
                m_random.bounded(4) ? QString() : QStringLiteral("%1，负责业务联络").arg(position)};
    }

    // One cactive row in table order: a visit, call or meeting of the last two years.
    QVariantList activity(const QString &idnum, const QString &customer)
    {
        static const char *const subjects[] = {"需求调研", "产品演示", "商务洽谈", "合同签订", "售后回访", "节日拜访"};
        static const char *const kinds[] = {"上门拜访", "来访接待", "电话沟通", "视频会议"};
        // Start dates fall within 730 days of a fixed first day. Start hours are 8 through 17. The
        // end lies 30 to 180 minutes later, in half-hour steps.
        const QDateTime begin(QDate(2025, 1, 1).addDays(m_random.bounded(730)), QTime(8 + m_random.bounded(10), 0));
        const QString subject = QString::fromUtf8(pick(subjects));
        return {idnum,
                customer,
                subject,
                QString::fromUtf8(pick(kinds)),
                begin,
                begin.addSecs(1800 * (1 + m_random.bounded(6))),
                QString::fromUtf8(pick(surnames).text) + QString::fromUtf8(pick(givenNames).text),
                QString::fromUtf8(pick(surnames).text) + QString::fromUtf8(pick(givenNames).text),
                QStringLiteral("客户办公室"),
                QStringLiteral("%1：双方就后续合作交换了意见").arg(subject),
                QString()};
    }

    // One contractinfo row in table order.
    QVariantList contract(const QString &idnum, const QVariantList &customer, const QString &contact)
    {
        static const char *const subjects[] = {"年度供货合同", "设备采购合同", "技术服务合同", "维保合同", "代理合同"};
        // Signing dates lie within 1000 days of a fixed first day. Two contracts in three get an
        // end date exactly 365 days later; the rest get null.
        const QDate signedOn = QDate(2024, 1, 1).addDays(m_random.bounded(1000));
        // From 100 000 up to 99 999 999 cents. The text below prints it with two-digit cents, so
        // 100 005 becomes "1000.05".
        const qint64 cents = 100000 + m_random.bounded(99900000);
        return {idnum,
                QString::fromUtf8(pick(subjects)),
                QStringLiteral("本公司"),
                customer.at(1),
                customer.at(1),
                contact,
                signedOn.startOfDay(),
                QStringLiteral("按双方商定的条款执行。"),
                m_random.bounded(3) ? QVariant(signedOn.addDays(365).startOfDay()) : QVariant(),
                QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0')),
                QString::fromUtf8(pick(surnames).text) + QString::fromUtf8(pick(givenNames).text),
                QStringLiteral("%1.00").arg(m_random.bounded(1000) * 10),
                QString()};
    }

    // One fareinfo row in table order.
    QVariantList fee(const QString &idnum, const QVariantList &customer, const QString &contact,
                     const QVariant &activity)
    {
        static const char *const subjects[] = {"客户招待", "差旅", "礼品", "会议", "资料邮寄"};
        static const char *const types[] = {"招待费", "差旅费", "礼品费", "会务费", "邮寄费"};
        // From 1000 up to 500 999 cents, that is 10.00 to 5009.99 as text.
        const qint64 cents = 1000 + m_random.bounded(500000);
        return {idnum,
                QString::fromUtf8(pick(subjects)),
                QDate(2024, 1, 1).addDays(m_random.bounded(1000)).startOfDay(),
                customer.at(1),
                contact,
                QString::fromUtf8(pick(surnames).text) + QString::fromUtf8(pick(givenNames).text),
                activity,
                QString::fromUtf8(pick(types)),
                QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0')),
                QString(),
                QString()};
    }

    // One serviceinfo row in table order.
    QVariantList service(const QString &idnum, const QVariantList &customer, const QString &contact)
    {
        static const char *const subjects[] = {"上门维修", "电话支持", "远程协助", "设备巡检", "安装调试"};
        static const char *const kinds[] = {"维修", "咨询", "安装", "巡检"};
        const QDateTime when(QDate(2024, 1, 1).addDays(m_random.bounded(1000)), QTime(9 + m_random.bounded(8), 0));
        // Three services in four are closed. Those get a solution text, the flag 1 and a finish
        // time one day after the start. Open ones get an empty text, 0 and null.
        const bool closed = m_random.bounded(4) != 0;
        return {idnum,
                QString::fromUtf8(pick(subjects)),
                when,
                customer.at(1),
                contact,
                QString::fromUtf8(pick(surnames).text) + QString::fromUtf8(pick(givenNames).text),
                QString::fromUtf8(pick(kinds)),
                QStringLiteral("标准型号"),
                QStringLiteral("客户反映设备使用中的问题。"),
                closed ? QStringLiteral("已处理完毕。") : QString(),
                closed ? 1 : 0,
                closed ? QVariant(when.addDays(1)) : QVariant(),
                QString()};
    }

    // Lines appended per sales document. main multiplies the sales count by it for the reported
    // line count.
    static constexpr int LinesPerSale = 4;

    // One saleinfo row in table order, and its lines appended to `lines` (six
    // values each: the line total is the database's). The totals are the
    // lines' sum.
    QVariantList sale(const QString &idnum, const QVariantList &customer, const QString &contact,
                      QList<QVariantList> &lines)
    {
        static const char *const subjects[] = {"办公设备采购", "网络设备更新", "耗材补货", "服务器扩容",
                                               "年度框架采购", "会议室设备",   "门店电脑更新"};
        static const int discounts[] = {100, 100, 95, 90, 88};
        // The sale key comes from nextDatedKey, so its first eight digits are the document date.
        const QDate day = QDate::fromString(idnum.left(8), QStringLiteral("yyyyMMdd"));
        // A unit price in cents times the discount percent is already in 1/10 000 yuan. For 50 000
        // cents at 90 percent for 2 pieces: 50 000 × 2 × 90 = 9 000 000, which money() prints as
        // "900.0000".
        qint64 total = 0; // in 1/10 000 yuan, as the database keeps line totals
        for (int i = 0; i < LinesPerSale; ++i) {
            const SoldProduct &product = pick(m_d.products);
            const int num = 1 + int(m_random.bounded(20));
            const int zh = pick(discounts);
            // Each line adds cents × quantity × discount percent. Quantities are 1–20, and the
            // discount is 100 in two draws of five, otherwise 95, 90 or 88.
            total += product.cents * num * zh;
            lines << QVariantList{idnum, product.name, product.specification, money(product.cents * 100), num, zh};
        }
        // Two documents in three are done and fully paid and invoiced. An open one records 30
        // percent of the total, with integer division, in the second money column and 0 in the
        // third.
        const bool done = m_random.bounded(3) != 0;
        return {idnum,
                customer.at(2).toString() + QString::fromUtf8(pick(subjects)),
                customer.at(1),
                contact,
                day.startOfDay(),
                done ? 1 : 0,
                // Most business is in the first currency (人民币 in the delivered dictionary).
                m_random.bounded(10) ? m_d.currencies.first() : pick(m_d.currencies),
                pick(m_d.invoiceTypes),
                money(total),
                money(done ? total : total * 3 / 10),
                money(done ? total : 0),
                QString::fromUtf8(pick(surnames).text) + QString::fromUtf8(pick(givenNames).text),
                done ? QStringLiteral("款到发货") : QString()};
    }

    // One productinfo row in table order.
    QVariantList product(const QString &idnum, const QString &type, const QVariant &picture)
    {
        static const char *const kinds[] = {"激光打印机", "交换机", "服务器", "笔记本电脑", "投影机", "路由器"};
        // From 10 000 up to 5 009 999 cents. The same text fills all three price columns.
        const qint64 cents = 10000 + m_random.bounded(5000000);
        const QString price = QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
        return {idnum,
                type,
                QString::fromUtf8(pick(brands).text) + QString::fromUtf8(pick(kinds)),
                QStringLiteral("M-%1").arg(m_random.bounded(10000)),
                QStringLiteral("台"),
                price,
                price,
                price,
                QStringLiteral("CP"),
                QStringLiteral("性能稳定"),
                QString::fromUtf8(pick(brands).text) + QStringLiteral("科技"),
                QString(),
                QString(),
                QString(),
                picture,
                QString()};
    }

private:
    // Draws one element uniformly. The list must not be empty; readDictionaries ensures this for
    // every list the Generator uses.
    template<typename T>
    const T &pick(const QList<T> &list)
    {
        return list.at(m_random.bounded(qsizetype(list.size())));
    }
    // Array overload. The size comes from the array type, so it always matches the element count.
    template<typename T, size_t N>
    const T &pick(const T (&list)[N])
    {
        return list[m_random.bounded(quint32(N))];
    }

    // 1/10 000 yuan as decimal text.
    static QString money(qint64 units)
    {
        // The remainder is padded to four digits, so 9 000 050 units prints as "900.0050".
        return QStringLiteral("%1.%2").arg(units / 10000).arg(units % 10000, 4, 10, QLatin1Char('0'));
    }

    // With nonZeroFirst the first digit is 1–9, which keeps a leading zero off landline and fax
    // numbers. Every other digit is 0–9.
    QString digits(int count, bool nonZeroFirst)
    {
        QString text;
        text.reserve(count);
        for (int i = 0; i < count; ++i)
            text += QLatin1Char(char('0' + (i == 0 && nonZeroFirst ? 1 + m_random.bounded(9) : m_random.bounded(10))));
        return text;
    }

    // linker telephone columns hold 12 characters.
    QString phone(const QString &areaCode)
    {
        // "010-" plus eight digits is exactly 12 characters and is kept. A four-digit area code
        // would make 13, so the hyphen is dropped, giving 12.
        const QString number = digits(8, true);
        QString text = areaCode + QLatin1Char('-') + number;
        if (text.size() > 12)
            text = areaCode + number;
        // If even the hyphenless form is too long, only the eight-digit number is returned.
        return text.size() > 12 ? number : text;
    }

    const Dictionaries &m_d;
    QRandomGenerator m_random;
};

// A multi-row INSERT prepared once for `rows` rows and run again with new values.
class BatchInsert
{
public:
    // Nothing is prepared here. The statement is built on the first run() and rebuilt whenever the
    // row count changes.
    BatchInsert(TdmMain &dm, const QString &table, int columns)
        : m_dm(dm)
        , m_table(table)
        , m_columns(columns)
    {}

    // Inserts every row in `rows` with positional binding. Each row must hold exactly `columns`
    // values in table column order. Any prepare or execute failure throws DbError.
    void run(const QList<QVariantList> &rows)
    {
        // Both engines limit the values of one statement (SQLite to 32 766).
        const qsizetype most = qMax(1, MaxValues / m_columns);
        // Oversized batches are split into slices of `most` rows and each slice is run
        // recursively. The last slice is usually shorter, so it triggers a fresh prepare.
        if (rows.size() > most) {
            for (qsizetype first = 0; first < rows.size(); first += most)
                run(rows.mid(first, most));
            return;
        }
        // An empty list runs no statement. Chunks whose per-customer counts are zero therefore
        // cost nothing.
        if (rows.isEmpty())
            return;
        // Reusing the prepared statement saves a prepare only while consecutive calls pass the
        // same row count. For a 200-customer chunk that happens for every full chunk after the
        // first.
        if (rows.size() != m_preparedRows) {
            m_query = QSqlQuery(m_dm.cnnMain());
            QString one = QStringLiteral("(?");
            for (int i = 1; i < m_columns; ++i)
                one += QStringLiteral(",?");
            one += QLatin1Char(')');
            // One "(?,…,?)" group per row, joined by commas. Five rows of four columns give 20
            // placeholders in five groups.
            QStringList all(rows.size(), one);
            if (!m_query.prepare(QStringLiteral("INSERT INTO %1 VALUES %2").arg(m_table, all.join(QLatin1Char(',')))))
                throw DbError(m_query.lastError());
            m_preparedRows = int(rows.size());
        }
        // Placeholders are numbered across rows in order, so row r, column c binds at r × columns
        // + c.
        int at = 0;
        for (const QVariantList &row : rows)
            for (const QVariant &value : row)
                m_query.bindValue(at++, value);
        if (!m_query.exec())
            throw DbError(m_query.lastError());
    }

private:
    // Stays under SQLite's limit of 32 766 bound values per statement.
    static constexpr int MaxValues = 30000;

    TdmMain &m_dm;
    QString m_table;
    int m_columns;
    QSqlQuery m_query;
    // 0 until the first prepare, so the first non-empty run always prepares.
    int m_preparedRows = 0;
};

// Customers generated and inserted per pass of the main loop. Dependent rows for these customers
// are inserted in the same pass.
constexpr int CustomersPerStatement = 200;

// Twenty types on each of three levels: "001" … "020", each with one child and
// one grandchild. Products go under the first ten grandchildren.
QList<QVariantList> productTypes()
{
    // Sixty rows of four values each, matching the prodtype BatchInsert. Codes grow by three
    // digits per level: "007", "007001", "007001001".
    QList<QVariantList> rows;
    for (int i = 1; i <= 20; ++i) {
        const QString top = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        rows << QVariantList{top, QStringLiteral("大类%1").arg(i), QStringLiteral("1"), QString()}
             << QVariantList{top + QStringLiteral("001"), QStringLiteral("中类%1").arg(i), QStringLiteral("1"), QString()}
             << QVariantList{top + QStringLiteral("001001"), QStringLiteral("小类%1").arg(i), QStringLiteral("1"),
                             QString()};
    }
    return rows;
}

QString productTypeOf(qint64 product)
{
    // The last digit of the product number picks one of the first ten third-level codes. Product
    // 37 gives 7 + 1 = 8, so "008001001"; every tenth product, the ones with a picture, falls
    // under "001001001".
    return QStringLiteral("%1001001").arg(product % 10 + 1, 3, 10, QLatin1Char('0'));
}

// A picture of about 200 KB: noise does not compress.
QByteArray benchPicture()
{
    // 400 × 300 pixels. A fixed seed makes the same picture on every run, so stored sizes do not
    // vary between fills.
    QImage image(400, 300, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG at quality 60. Random pixels leave the encoder little to remove, which keeps the byte
    // count near the size given above.
    image.save(&buffer, "JPG", 60);
    return bytes;
}

// Fee and service numbers: a date and a four-digit serial of that day; the next one
// after `last` (0 for none), moving to the next day after 9 000.
qint64 nextDatedKey(qint64 last)
{
    // With no numeric key stored, numbering starts at a fixed first key with serial 0001.
    if (last == 0)
        return 200001010001;
    // A serial below 9000 is simply incremented, so serial 0042 becomes 0043.
    if (last % 10000 < 9000)
        return last + 1;
    // A serial of 9000 or more moves to the next calendar day with serial 0001. Month and year
    // ends are handled by QDate::addDays.
    const QDate day = QDate::fromString(QString::number(last / 10000), QStringLiteral("yyyyMMdd")).addDays(1);
    return day.toString(QStringLiteral("yyyyMMdd")).toLongLong() * 10000 + 1;
}
// Each customer gets this many linker rows. The last one is named as the contact on the customer's
// contracts, fees, services and sales.
constexpr int ContactsPerCustomer = 2;


// Prints the usage text and returns exit code 2, which main passes on for every bad option.
int usage()
{
    bench::Say(QStringLiteral("usage: orvo_bench_fill --server TARGET [--os-auth] --customers N [--activities-each A] "
                              "[--contracts-each C] [--fees-each F] [--services-each S] [--products-each P] "
                              "[--sales-each D] [--seed S]\n"
                       "without --os-auth, \"login=...\" and \"password=...\" lines are read from standard input"));
    return 2;
}

} // namespace

// Parses the options, connects, reads the dictionaries and existing maximum keys, then generates
// and inserts rows in chunks inside one transaction. Afterwards it refreshes statistics and prints
// counts and timings. Exit codes: 0 for success, 1 for a connection or insert failure, 2 for bad
// options.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool ok = false;
    const int customers = bench::OptionValue(arguments, QStringLiteral("--customers")).toInt(&ok);
    if (!ok || customers <= 0)
        return usage();
    // Defaults to 1. The conversion is not checked, so a non-numeric seed becomes 0.
    const quint32 seed = bench::OptionValue(arguments, QStringLiteral("--seed"), QStringLiteral("1")).toUInt();
    const int activitiesEach
        = bench::OptionValue(arguments, QStringLiteral("--activities-each"), QStringLiteral("0")).toInt(&ok);
    if (!ok || activitiesEach < 0)
        return usage();
    const int contractsEach
        = bench::OptionValue(arguments, QStringLiteral("--contracts-each"), QStringLiteral("0")).toInt(&ok);
    if (!ok || contractsEach < 0)
        return usage();
    const int feesEach = bench::OptionValue(arguments, QStringLiteral("--fees-each"), QStringLiteral("0")).toInt(&ok);
    if (!ok || feesEach < 0)
        return usage();
    const int servicesEach
        = bench::OptionValue(arguments, QStringLiteral("--services-each"), QStringLiteral("0")).toInt(&ok);
    if (!ok || servicesEach < 0)
        return usage();
    const int productsEach
        = bench::OptionValue(arguments, QStringLiteral("--products-each"), QStringLiteral("0")).toInt(&ok);
    if (!ok || productsEach < 0)
        return usage();
    const int salesEach = bench::OptionValue(arguments, QStringLiteral("--sales-each"), QStringLiteral("0")).toInt(&ok);
    if (!ok || salesEach < 0)
        return usage();
    // Connection parameters and, without --os-auth, the login lines from standard input. A
    // non-empty error leads to the usage text.
    const bench::BenchTarget target = bench::ReadBenchTarget(arguments);
    if (!target.error.isEmpty()) {
        bench::Say(target.error);
        return usage();
    }

    TdmMain dm;
    try {
        dm.open(target.params);
    } catch (const DbError &error) {
        bench::Say(QStringLiteral("cannot connect: %1").arg(error.serverText()));
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    // Declared outside the try so the error handler below can report how far contact numbering
    // got.
    qint64 lastLinkid = 0;
    try {
        // Read before the transaction starts. The Generator keeps a reference to these
        // dictionaries, so they must stay in this scope while it is used.
        const Dictionaries dictionaries = readDictionaries(dm);
        Generator generate(dictionaries, seed);
        // commit() is reached only after every chunk has been inserted. A DbError from any insert
        // jumps to the handler without committing.
        Transaction transaction(dm);
        // Each key counter starts from the table's largest all-digit key, so new rows follow the
        // stored ones. Fee, service and sale counters hold the last dated key, or 0 when none
        // exists.
        qint64 nextCustomer = maxNumericKey(dm, QStringLiteral("SELECT idnum FROM custerminfo")) + 1;
        lastLinkid = maxNumericKey(dm, QStringLiteral("SELECT linkid FROM linker"));
        qint64 lastActivity = maxNumericKey(dm, QStringLiteral("SELECT idnum FROM cactive"));
        qint64 lastContract = maxNumericKey(dm, QStringLiteral("SELECT idnum FROM contractinfo"));
        qint64 lastFee = maxNumericKey(dm, QStringLiteral("SELECT idnum FROM fareinfo"));
        qint64 lastService = maxNumericKey(dm, QStringLiteral("SELECT idnum FROM serviceinfo"));
        qint64 lastProduct = maxNumericKey(dm, QStringLiteral("SELECT idnum FROM productinfo"));
        qint64 lastSale = maxNumericKey(dm, QStringLiteral("SELECT idnum FROM saleinfo"));
        // The picture is built once and shared by every tenth product. It is skipped entirely when
        // no products are requested.
        const QByteArray picture = productsEach > 0 ? benchPicture() : QByteArray();
        // Types are created only when products are wanted and prodtype has no all-digit key.
        // Otherwise the stored types are assumed to include the codes productTypeOf produces.
        if (productsEach > 0 && maxNumericKey(dm, QStringLiteral("SELECT idnum FROM prodtype")) == 0)
            BatchInsert(dm, QStringLiteral("prodtype"), 4).run(productTypes());
        // Column counts must match the value counts the Generator methods return: 24, 12, 11, 13,
        // 11, 13, 16, 13, and 6 for sales lines.
        BatchInsert customerInsert(dm, QStringLiteral("custerminfo"), 24);
        BatchInsert linkerInsert(dm, QStringLiteral("linker"), 12);
        BatchInsert activityInsert(dm, QStringLiteral("cactive"), 11);
        BatchInsert contractInsert(dm, QStringLiteral("contractinfo"), 13);
        BatchInsert feeInsert(dm, QStringLiteral("fareinfo"), 11);
        BatchInsert serviceInsert(dm, QStringLiteral("serviceinfo"), 13);
        BatchInsert productInsert(dm, QStringLiteral("productinfo"), 16);
        BatchInsert saleInsert(dm, QStringLiteral("saleinfo"), 13);
        BatchInsert saleLineInsert(dm, QStringLiteral("saleinfodetail"), 6);
        QList<QVariantList> customerRows;
        QList<QVariantList> linkerRows;
        QList<QVariantList> activityRows;
        QList<QVariantList> contractRows;
        QList<QVariantList> feeRows;
        QList<QVariantList> serviceRows;
        QList<QVariantList> productRows;
        QList<QVariantList> saleRows;
        QList<QVariantList> saleLineRows;
        // Each pass builds all rows for up to 200 customers, then inserts them table by table.
        // Memory therefore grows with the chunk size, not with --customers.
        for (int done = 0; done < customers;) {
            customerRows.clear();
            linkerRows.clear();
            activityRows.clear();
            contractRows.clear();
            feeRows.clear();
            serviceRows.clear();
            productRows.clear();
            saleRows.clear();
            saleLineRows.clear();
            // The last chunk takes only the remainder. For 450 customers the chunks are 200, 200
            // and 50.
            const int chunk = qMin(CustomersPerStatement, customers - done);
            for (int i = 0; i < chunk; ++i) {
                // Customer keys are twelve zero-padded digits. The counter keeps running across
                // chunks.
                const QString idnum = QStringLiteral("%1").arg(nextCustomer++, 12, 10, QLatin1Char('0'));
                QString domain;
                QString areaCode;
                customerRows << generate.customer(idnum, domain, areaCode);
                for (int c = 0; c < ContactsPerCustomer; ++c)
                    linkerRows << generate.linker(
                        idnum, QStringLiteral("%1").arg(++lastLinkid, 4, 10, QLatin1Char('0')), areaCode, domain);
                for (int a = 0; a < activitiesEach; ++a)
                    activityRows << generate.activity(QStringLiteral("%1").arg(++lastActivity, 12, 10, QLatin1Char('0')),
                                                      idnum);
                // The name of the second, and last, contact just generated for this customer.
                const QString contact = linkerRows.last().at(2).toString();
                // The fees point at this customer's last generated activity. The counter is not
                // incremented here, so it still holds that activity's number. With no activities
                // requested, fees carry a null activity.
                const QVariant activity = activitiesEach > 0
                                              ? QVariant(QStringLiteral("%1").arg(lastActivity, 12, 10, QLatin1Char('0')))
                                              : QVariant();
                for (int c = 0; c < contractsEach; ++c)
                    contractRows << generate.contract(QStringLiteral("%1").arg(++lastContract, 12, 10, QLatin1Char('0')),
                                                      customerRows.last(), contact);
                for (int f = 0; f < feesEach; ++f) {
                    // Fee, service and sale keys each advance their own dated counter. With many
                    // rows per run the serial rolls to a new day after 9000.
                    lastFee = nextDatedKey(lastFee);
                    feeRows << generate.fee(QString::number(lastFee), customerRows.last(), contact, activity);
                }
                for (int v = 0; v < servicesEach; ++v) {
                    lastService = nextDatedKey(lastService);
                    serviceRows << generate.service(QString::number(lastService), customerRows.last(), contact);
                }
                // sale() appends its four lines to saleLineRows directly, so line rows keep the
                // order of their documents.
                for (int d = 0; d < salesEach; ++d) {
                    lastSale = nextDatedKey(lastSale);
                    saleRows << generate.sale(QString::number(lastSale), customerRows.last(), contact, saleLineRows);
                }
                // Products are not tied to the customer; productsEach only scales how many are
                // created per customer. Their type and picture depend solely on the product
                // number.
                for (int p = 0; p < productsEach; ++p) {
                    ++lastProduct;
                    productRows << generate.product(QStringLiteral("%1").arg(lastProduct, 12, 10, QLatin1Char('0')),
                                                    productTypeOf(lastProduct),
                                                    lastProduct % 10 == 0 ? QVariant(picture) : QVariant());
                }
            }
            // Customers are inserted before the rows that name them, and sales before their lines.
            customerInsert.run(customerRows);
            linkerInsert.run(linkerRows);
            activityInsert.run(activityRows);
            contractInsert.run(contractRows);
            feeInsert.run(feeRows);
            serviceInsert.run(serviceRows);
            productInsert.run(productRows);
            saleInsert.run(saleRows);
            saleLineInsert.run(saleLineRows);
            done += chunk;
        }
        // On success everything is stored at once.
        transaction.commit();
    } catch (const DbError &error) {
        bench::Say(QStringLiteral("nothing was stored: %1").arg(error.serverText()));
        const QString text = error.serverText();
        // A long contact number together with a server message naming linkid or a length of four
        // adds a hint about the four-character column.
        if (lastLinkid > 9999 && (text.contains(QStringLiteral("linkid")) || text.contains(QStringLiteral("(4)"))))
            bench::Say(QStringLiteral("contact numbers reach %1, more than the four characters of the delivered "
                               "linker.linkid: build the bench database from the widened schema "
                               "(bench/run-customers.sh does)")
                    .arg(lastLinkid));
        return 1;
    }
    const qint64 insertMs = clock.elapsed();

    // Fresh statistics and a folded-in log, so that every timed run reads the same files.
    clock.restart();
    // Statistics are refreshed outside the transaction and timed separately. A failure here only
    // prints a warning, and the exit code stays 0.
    try {
        // On SQLite the planner statistics are rebuilt and the write-ahead log is folded into the
        // main file and truncated. Other engines vacuum and analyze each filled table.
        if (dm.engine() == Engine::SQLite) {
            dm.exec(QStringLiteral("ANALYZE"));
            dm.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        } else {
            dm.exec(QStringLiteral("VACUUM ANALYZE custerminfo, linker, cactive, contractinfo, fareinfo, serviceinfo, productinfo, prodtype, saleinfo, saleinfodetail"));
        }
    } catch (const DbError &error) {
        bench::Say(QStringLiteral("warning: statistics not refreshed: %1").arg(error.serverText()));
    }
    // The counts are computed from the options, not read back from the database. Sale lines are
    // the sales count times LinesPerSale.
    std::printf("customers=%d contacts=%d activities=%d contracts=%d fees=%d services=%d products=%d sales=%d "
                "sale_lines=%d fill_ms=%lld analyze_ms=%lld\n",
                customers, customers * ContactsPerCustomer, customers * activitiesEach, customers * contractsEach,
                customers * feesEach, customers * servicesEach, customers * productsEach, customers * salesEach,
                customers * salesEach * Generator::LinesPerSale, insertMs, clock.elapsed());
    return 0;
}

/*
 * Runs the customer dialog. The constructor builds the fields and fills five choice lists from
 * dictionary tables. In Add mode it shows the next customer number. It then chains the address
 * lists together. A country change looks up the dialling code and refills the provinces, and a
 * province change refills the cities. A city change looks up the area code and postcode. The
 * province and city lists are refilled only while the dialog is visible, so showRecord can set
 * stored texts without the lists being rebuilt under them. store parses the numeric fields through
 * readValues, hands the values to storeWith and then shows the number actually stored.
 */
#include "crm/customers/tcusterinfofrm.h"

#include "common/data/dberror.h"
#include "common/data/fieldformat.h"
#include "common/records/recordnumbers.h"
#include "common/ui/messageseam.h"
#include "common/widgets/textlimit.h"
#include "crm/customers/customerinput.h"
#include "shared/dictionaries/fillcombo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>

namespace orvo::crm {

namespace {

// A length of 0 skips setMaxLength, so the edit keeps QLineEdit's default limit; the income, staff
// and lookup fields rely on this.
QLineEdit *newEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength); // the width of its column
    return edit;
}

// For fields filled by lookups: they are read-only and take no focus, so Tab passes over them.
// They are also absent from the tab order list.
QLineEdit *newLookedUp(QWidget *parent, const char *name)
{
    QLineEdit *edit = newEdit(parent, name, 0);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// Shows at most 16 entries before the drop-down scrolls.
QComboBox *newChoice(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    MakeChoiceOnly(combo);
    combo->setMaxVisibleItems(16);
    return combo;
}

QString field(const QSqlRecord &record, const char *column)
{
    return FieldDisplayText(record.value(QLatin1String(column)));
}

} // namespace

TCusterInfoFrm::TCusterInfoFrm(TdmMain &dm, MessageSeam &messages, Mode mode, QWidget *parent)
    : RecordDialog({dm, messages, Permissions()}, mode, parent)
    , m_dsttemp(dm)
{
    setWindowTitle(QStringLiteral("客户信息"));
    setPanelSize(QSize(510, 378));
    buildFields();
    // The lists are filled before the change handlers are connected below.
    fillChoices();
    if (m_mode == Add) {
        // Only shown: the number is taken again when the customer is stored.
        try {
            QString next;
            // If this throws, the error is reported and the dialog still opens, with an empty
            // number field.
            NewCustomerNo(m_dsttemp, next);
            edtidnum->setText(next);
        } catch (const DbError &error) {
            ReportRefusal(m_context.messages, error);
        }
    } else {
        // In modify mode the number identifies the stored customer and cannot be edited.
        edtidnum->setReadOnly(true);
    }

    // Connected only after fillChoices, so filling the country list does not trigger the
    // dialling-code lookup or the province refill.
    connect(cbcountry, &QComboBox::currentTextChanged, this, &TCusterInfoFrm::cbcountryChange);
    connect(cbprovice, &QComboBox::currentTextChanged, this, &TCusterInfoFrm::cbproviceChange);
    connect(cbcity, &QComboBox::currentTextChanged, this, &TCusterInfoFrm::cbcityChange);
}

void TCusterInfoFrm::buildFields()
{
    QWidget *area = contentArea();
    edtcusterm = newEdit(area, "edtcusterm", 50);
    edtemail = newEdit(area, "edtemail", 50);
    edtidnum = newEdit(area, "edtidnum", 12);
    edtkeyword = newEdit(area, "edtkeyword", 30);
    edtweb = newEdit(area, "edtweb", 20);
    cbcountry = newChoice(area, "cbcountry");
    edtgjqh = newLookedUp(area, "edtgjqh");
    // Income and staff have no length limit; AcceptDigitsAndPoint below restricts which characters
    // they accept.
    edtyinput = newEdit(area, "edtyinput", 0);
    edtworkers = newEdit(area, "edtworkers", 0);
    cbprovice = newChoice(area, "cbprovice");
    edtqh = newLookedUp(area, "edtqh");
    cbvocation = newChoice(area, "cbvocation");
    cbcity = newChoice(area, "cbcity");
    edtpostcode = newLookedUp(area, "edtpostcode");
    cbctype = newChoice(area, "cbctype");
    edtaddress = newEdit(area, "edtaddress", 80);
    cbcsrc = newChoice(area, "cbcsrc");
    edttel = newEdit(area, "edttel", 30);
    edtfax = newEdit(area, "edtfax", 30);
    cbcstate = newChoice(area, "cbcstate");
    edtofficetel = newEdit(area, "edtofficetel", 10);
    edtsmsgate = newEdit(area, "edtsmsgate", 20);
    memobz = new QPlainTextEdit(area);
    memobz->setObjectName(QStringLiteral("memobz"));
    memobz->setTabChangesFocus(true);
    LimitTextLength(memobz, 300);
    edtsq = newEdit(area, "edtsq", 30);
    // Hidden, but it carries the row's sq column through to the store unchanged. That is the
    // column the list screen's publish commands set.
    edtsq->setVisible(false);
    AcceptDigitsAndPoint(edtyinput);
    AcceptDigitsAndPoint(edtworkers);

    // Three label/field columns; reading order is the tab order.
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(10, 10, 10, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    // The caption goes in grid column 2c and the field in 2c+1, spanning span columns. For
    // example, the address with c = 0 and span 3 covers columns 1 to 3, and the remarks with span
    // 5 cover columns 1 to 5.
    const auto put = [grid, area](int row, int column, const QString &caption, QWidget *widget, int span = 1) {
        auto *label = new QLabel(caption, area);
        label->setBuddy(widget);
        // The columns share the width evenly, whatever a field holds.
        widget->setSizePolicy(QSizePolicy::Ignored, widget->sizePolicy().verticalPolicy());
        grid->addWidget(label, row, column * 2);
        grid->addWidget(widget, row, column * 2 + 1, 1, span);
    };
    // Income edit and its unit label share one cell. Because edtyinput is the focus proxy, the
    // caption's buddy focus lands in the edit.
    auto *income = new QWidget(area);
    auto *incomeRow = new QHBoxLayout(income);
    incomeRow->setContentsMargins(0, 0, 0, 0);
    incomeRow->setSpacing(3);
    incomeRow->addWidget(edtyinput, 1);
    incomeRow->addWidget(new QLabel(QStringLiteral("万元"), income));
    income->setFocusProxy(edtyinput);

    put(0, 0, QStringLiteral("客户名称"), edtcusterm);
    put(0, 1, QStringLiteral("电子邮箱"), edtemail);
    put(0, 2, QStringLiteral("客户编号"), edtidnum);
    put(1, 0, QStringLiteral("关键字"), edtkeyword);
    put(1, 1, QStringLiteral("主页"), edtweb);
    put(1, 2, QStringLiteral("国家地区"), cbcountry);
    put(2, 0, QStringLiteral("国际区号"), edtgjqh);
    put(2, 1, QStringLiteral("年收入"), income);
    put(2, 2, QStringLiteral("员工数"), edtworkers);
    put(3, 0, QStringLiteral("省份"), cbprovice);
    put(3, 1, QStringLiteral("区号"), edtqh);
    put(3, 2, QStringLiteral("行业"), cbvocation);
    put(4, 0, QStringLiteral("城市"), cbcity);
    put(4, 1, QStringLiteral("邮编"), edtpostcode);
    put(4, 2, QStringLiteral("客户类型"), cbctype);
    put(5, 0, QStringLiteral("详细地址"), edtaddress, 3);
    put(5, 2, QStringLiteral("客户来源"), cbcsrc);
    put(6, 0, QStringLiteral("客户电话"), edttel);
    put(6, 1, QStringLiteral("传真"), edtfax);
    put(6, 2, QStringLiteral("客户状态"), cbcstate);
    put(7, 0, QStringLiteral("办公电话"), edtofficetel);
    put(7, 1, QStringLiteral("短信网关"), edtsmsgate);
    put(8, 0, QStringLiteral("备注信息"), memobz, 5);
    // Placed in the grid but hidden, so it takes no space.
    grid->addWidget(edtsq, 9, 1);
    // Only the remarks row grows when the dialog gets taller.
    grid->setRowStretch(8, 1);
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);
    // Aligns the captions in grid column 0. The remarks caption sits at the top of its tall row,
    // and all the others are centred vertically.
    for (int row = 0; row <= 8; ++row)
        if (QLayoutItem *label = grid->itemAtPosition(row, 0))
            grid->setAlignment(label->widget(),
                               row == 8 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);

    // Income is reached through edtyinput. The three lookup fields are left out of the order.
    const QList<QWidget *> order{edtcusterm, edtemail,   edtidnum,  edtkeyword, edtweb,   cbcountry,
                                 edtyinput,  edtworkers, cbprovice, cbvocation, cbcity,   cbctype,
                                 edtaddress, cbcsrc,     edttel,    edtfax,     cbcstate, edtofficetel,
                                 edtsmsgate, memobz,     OKBtn(),   CancelBtn()};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// Province and city are not filled here; they are filled on demand from the country and province
// handlers.
void TCusterInfoFrm::fillChoices()
{
    FillComboFromTable(m_dsttemp, cbcountry, QStringLiteral("CountryInfo"), QStringLiteral("Country"),
                       m_context.messages);
    FillComboFromTable(m_dsttemp, cbvocation, QStringLiteral("Vocation"), QStringLiteral("VocationName"),
                       m_context.messages);
    FillComboFromTable(m_dsttemp, cbctype, QStringLiteral("CustermType"), QStringLiteral("Type"), m_context.messages);
    FillComboFromTable(m_dsttemp, cbcsrc, QStringLiteral("CustermSrc"), QStringLiteral("SrcName"), m_context.messages);
    FillComboFromTable(m_dsttemp, cbcstate, QStringLiteral("CustermState"), QStringLiteral("State"),
                       m_context.messages);
}

// The dialling-code lookup runs even while the dialog is hidden. showRecord therefore overwrites
// its result with the stored code afterwards.
void TCusterInfoFrm::cbcountryChange()
{
    const QString country = cbcountry->currentText();
    try {
        edtgjqh->setText(CountryDiallingCode(m_context.dm, country));
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
    // While the dialog is being filled from a stored customer the lists stay
    // as they are, so the stored province and city are kept.
    if (!isVisible())
        return;
    // Clears both the list and the typed text. If a province was shown, clearing it changes the
    // province text, so cbproviceChange empties the cities before the new provinces arrive.
    cbprovice->clear();
    cbprovice->clearEditText();
    // Provinces are filtered by the chosen country, passed as a bound parameter.
    FillComboFromTable(m_dsttemp, cbprovice, QStringLiteral("proviceInfo"), QStringLiteral("Name"), m_context.messages,
                       QStringLiteral("Country = ?"), {country});
}

void TCusterInfoFrm::cbproviceChange()
{
    // Same guard as for the country: a stored city survives showRecord.
    if (!isVisible())
        return;
    cbcity->clear();
    cbcity->clearEditText();
    // In CityInfo, the city names are read from a column that is also named CityInfo.
    FillComboFromTable(m_dsttemp, cbcity, QStringLiteral("CityInfo"), QStringLiteral("CityInfo"), m_context.messages,
                       QStringLiteral("Provice = ?"), {cbprovice->currentText()});
}

void TCusterInfoFrm::cbcityChange()
{
    // The old codes are cleared first, so a failed or empty lookup leaves the fields blank rather
    // than showing another city's codes.
    edtqh->clear();
    edtpostcode->clear();
    try {
        // The lookup needs both texts, so the same city name under another province can give
        // different codes.
        const CityCodes codes = CityCodesOf(m_context.dm, cbprovice->currentText(), cbcity->currentText());
        edtqh->setText(codes.qh);
        edtpostcode->setText(codes.postcode);
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
}

// Country, province and city are set after the other fields, and the three codes last. Any lookups
// those changes trigger are therefore replaced by the stored codes, while the list refills are
// skipped because the dialog is not yet shown.
void TCusterInfoFrm::showRecord(const QSqlRecord &customer)
{
    edtidnum->setText(field(customer, "idnum"));
    edtcusterm->setText(field(customer, "custerm"));
    edtkeyword->setText(field(customer, "keyword"));
    edtemail->setText(field(customer, "email"));
    edtweb->setText(field(customer, "web"));
    edtyinput->setText(field(customer, "yinput"));
    edtworkers->setText(field(customer, "workers"));
    cbvocation->setEditText(field(customer, "vocation"));
    cbctype->setEditText(field(customer, "ctype"));
    cbcsrc->setEditText(field(customer, "csrc"));
    cbcstate->setEditText(field(customer, "cstate"));
    edtaddress->setText(field(customer, "address"));
    edttel->setText(field(customer, "tel"));
    edtfax->setText(field(customer, "fax"));
    edtsmsgate->setText(field(customer, "smsgate"));
    edtofficetel->setText(field(customer, "officetel"));
    memobz->setPlainText(field(customer, "bz"));
    edtsq->setText(field(customer, "sq"));
    cbcountry->setEditText(field(customer, "country"));
    cbprovice->setEditText(field(customer, "provice"));
    cbcity->setEditText(field(customer, "city"));
    // Stored codes win over what the lookups above just found.
    edtgjqh->setText(field(customer, "gjqh"));
    edtqh->setText(field(customer, "qh"));
    edtpostcode->setText(field(customer, "postcode"));
    // Long texts show their beginning, not their end.
    for (QLineEdit *edit : contentArea()->findChildren<QLineEdit *>())
        edit->setCursorPosition(0);
}

// The two numbers are parsed first. On the first failure nothing else is read, the message is
// shown and focus goes to the offending field.
bool TCusterInfoFrm::readValues(CustomerValues &v)
{
    if (!ParseIncome(edtyinput->text(), v.yinput)) {
        m_context.messages.ShowInfo(QStringLiteral("年收入必须是数字！"));
        edtyinput->setFocus();
        return false;
    }
    if (!ParseStaff(edtworkers->text(), v.workers)) {
        m_context.messages.ShowInfo(QStringLiteral("员工数必须是整数！"));
        edtworkers->setFocus();
        return false;
    }
    // The number, the lookup codes and the choices are taken untrimmed, exactly as displayed.
    v.idnum = edtidnum->text();
    v.custerm = edtcusterm->text().trimmed();
    v.keyword = edtkeyword->text().trimmed();
    v.country = cbcountry->currentText();
    v.gjqh = edtgjqh->text();
    v.provice = cbprovice->currentText();
    v.city = cbcity->currentText();
    v.postcode = edtpostcode->text();
    v.qh = edtqh->text();
    v.email = edtemail->text().trimmed();
    v.web = edtweb->text().trimmed();
    v.vocation = cbvocation->currentText();
    v.ctype = cbctype->currentText();
    v.csrc = cbcsrc->currentText();
    v.cstate = cbcstate->currentText();
    v.address = edtaddress->text().trimmed();
    v.tel = edttel->text().trimmed();
    v.fax = edtfax->text().trimmed();
    v.smsgate = edtsmsgate->text().trimmed();
    v.officetel = edtofficetel->text().trimmed();
    // Spaces and line breaks are trimmed only at the ends; inner line breaks are kept.
    v.bz = memobz->toPlainText().trimmed();
    v.sq = edtsq->text();
    return true;
}

// The name is checked before the city. The first failure shows its message, moves focus and stops.
bool TCusterInfoFrm::checked()
{
    if (edtcusterm->text().trimmed().isEmpty()) {
        m_context.messages.ShowInfo(QStringLiteral("客户名称不能为空！"));
        edtcusterm->setFocus();
        return false;
    }
    if (cbcity->currentText().trimmed().isEmpty()) {
        m_context.messages.ShowInfo(QStringLiteral("城市名称不能为空！"));
        cbcity->setFocus();
        return false;
    }
    return true;
}

bool TCusterInfoFrm::store()
{
    CustomerValues values;
    // A parse failure stops before anything is stored. storeWith receives both the insert and the
    // update function.
    if (!readValues(values) || !storeWith(values, InsertCustomer, UpdateCustomer))
        return false;
    // Shows the number actually stored, which in Add mode replaces the one displayed when the
    // dialog opened.
    edtidnum->setText(m_idnum);
    return true;
}

} // namespace orvo::crm

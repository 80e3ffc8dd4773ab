/*
 * Drives a customer combo and a contact combo of one dialog through KeyedCombo. The customer list
 * is read from custerminfo with each number as the item key and the name as its text. The contact
 * list is either read once as every distinct contact name, or read again for the chosen customer
 * whenever the customer index changes. Every database error is passed to ReportRefusal, and none
 * is rethrown.
 */
#include "crm/customers/customercombos.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/ui/messageseam.h"
#include "common/widgets/keyedcombo.h"

#include <QCompleter>

namespace orvo::crm {

CustomerContactCombos::CustomerContactCombos(TdmMain &dm, MessageSeam &messages, KeyedCombo *customer,
                                             KeyedCombo *contact, Contacts contacts, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_customer(customer)
    , m_contact(contact)
    , m_contacts(contacts)
{
    const auto refused = [this](const DbError &error) { ReportRefusal(m_messages, error); };
    // The first column becomes the item key and the second its text. customerNumber therefore
    // returns idnum.
    m_customer->setSource(m_dm, QStringLiteral("SELECT idnum, custerm FROM custerminfo"), {}, refused);
    // A hundred thousand names are searched, not scrolled: typing any part of
    // a name offers the customers that contain it.
    m_customer->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_customer->completer()->setFilterMode(Qt::MatchContains);
    // personname is selected twice, so for these items the key and the text are the same name.
    if (m_contacts == Contacts::OfEveryCustomer) {
        // Names only: the same name under many customers is offered once.
        m_contact->setSource(m_dm,
                             QStringLiteral("SELECT DISTINCT personname, personname FROM linker "
                                            "WHERE personname IS NOT NULL ORDER BY personname"),
                             {}, refused);
    } else {
        // Only OfChosenCustomer listens for changes. A cleared combo reports row -1, and that is
        // ignored.
        connect(m_customer, &QComboBox::currentIndexChanged, this, [this](int row) {
            if (row >= 0)
                fillContactsOf(m_customer->itemData(row).toString());
        });
    }
}

void CustomerContactCombos::fillContactsOf(const QString &customerNo)
{
    // The customer number is a bound parameter. ensureLoaded reads the list right away, so the
    // contacts match the customer shown now.
    m_contact->setSource(m_dm, QStringLiteral("SELECT linkid, personname FROM linker WHERE idnum = ?"), {customerNo},
                         [this](const DbError &error) { ReportRefusal(m_messages, error); });
    m_contact->ensureLoaded();
}

QVariant CustomerContactCombos::firstCustomerNamed(const QString &name)
{
    try {
        // MIN(idnum) picks the smallest number when several customers share a name. The result is
        // null when none does.
        return m_dm.selectValue(QStringLiteral("SELECT MIN(idnum) FROM custerminfo WHERE custerm = ?"), {name});
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
        // An invalid QVariant is also null, so a failed read counts as "not listed" in
        // showCustomer.
        return {};
    }
}

void CustomerContactCombos::showCustomer(const QString &name)
{
    const QVariant number = firstCustomerNamed(name);
    m_customer->showStored(name, number);
    // A name with no customer behind it is still shown, and its contact list is left as it was.
    if (m_contacts == Contacts::OfChosenCustomer && !number.isNull())
        fillContactsOf(number.toString());
}

QString CustomerContactCombos::customerName() const
{
    return m_customer->currentText().trimmed();
}

bool CustomerContactCombos::customerListed() const
{
    return !m_customer->chosenKey().isNull();
}

QString CustomerContactCombos::customerNumber() const
{
    return m_customer->chosenKey().toString();
}

} // namespace orvo::crm

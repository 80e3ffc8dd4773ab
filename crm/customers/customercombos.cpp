#include "crm/customers/customercombos.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/grid/customerlist.h"
#include "common/ui/messageseam.h"
#include "common/widgets/keyedcombo.h"

#include <QComboBox>
#include <QCompleter>

namespace orvo::crm {

CustomerContactCombos::CustomerContactCombos(TdmMain &dm, MessageSeam &messages, const Permissions &permissions,
                                             QComboBox *customer, QComboBox *contact, Contacts contacts,
                                             QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_permissions(permissions)
    , m_customer(customer)
    , m_contact(contact)
    , m_contacts(contacts)
{
    PrepareLongCombo(m_customer);
    PrepareLongCombo(m_contact);
    // A hundred thousand names are searched, not scrolled: typing any part of
    // a name offers the customers that contain it.
    m_customer->setEditable(true);
    m_customer->setInsertPolicy(QComboBox::NoInsert);
    m_customer->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_customer->completer()->setFilterMode(Qt::MatchContains);
    m_contact->setEditable(true);
    m_contact->setInsertPolicy(QComboBox::NoInsert);
    if (m_contacts == Contacts::OfChosenCustomer)
        connect(m_customer, &QComboBox::currentIndexChanged, this, [this](int row) {
            if (row >= 0)
                fillContactsOfChosen();
        });
}

bool CustomerContactCombos::fill()
{
    try {
        const TDataSet::Statement customers = CustomersVisibleTo(
            {QStringLiteral("SELECT idnum, custerm FROM custerminfo"), {}}, m_permissions);
        FillKeyedCombo(m_dm, m_customer, customers.sql, customers.params);
        if (m_contacts == Contacts::OfEveryCustomer) {
            // Names only: the same name under many customers is offered once.
            FillKeyedCombo(m_dm, m_contact,
                           QStringLiteral("SELECT DISTINCT personname, personname FROM linker "
                                          "WHERE personname IS NOT NULL ORDER BY personname"));
        }
        return true;
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
        return false;
    }
}

void CustomerContactCombos::fillContactsOfChosen()
{
    try {
        FillKeyedCombo(m_dm, m_contact, QStringLiteral("SELECT linkid, personname FROM linker WHERE idnum = ?"),
                       {customerNumber()});
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
    }
}

void CustomerContactCombos::showCustomer(const QString &name)
{
    ShowKeyedName(m_customer, name);
}

QString CustomerContactCombos::customerName() const
{
    return m_customer->currentText().trimmed();
}

bool CustomerContactCombos::customerListed() const
{
    return !ChosenKey(m_customer).isNull();
}

QString CustomerContactCombos::customerNumber() const
{
    return ChosenKey(m_customer).toString();
}

} // namespace orvo::crm

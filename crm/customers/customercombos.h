#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace orvo {
class KeyedCombo;
class MessageSeam;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

// The customer and contact-person drop-downs of a dialog that picks a
// customer and then one of its contact persons; both accept typing, and the
// customer list offers every name containing what is typed. The customers
// are read once, when first needed, with their numbers kept per item; every
// customer is offered.
// The contact list is either the chosen customer's, read again whenever
// another customer is chosen, or every customer's contact persons. Typed
// contact text is never cleared.
class CustomerContactCombos : public QObject
{
    Q_OBJECT
public:
    enum class Contacts { OfChosenCustomer, OfEveryCustomer };

    CustomerContactCombos(TdmMain &dm, MessageSeam &messages, KeyedCombo *customer, KeyedCombo *contact,
                          Contacts contacts, QObject *parent = nullptr);

    // A stored customer name: the first customer of that name is the one
    // shown (and its contact persons offered); a name no longer listed stays
    // as shown.
    void showCustomer(const QString &name);

    QString customerName() const;
    // True when a listed customer has the name shown.
    bool customerListed() const;
    // The number of the customer shown; empty when none has the name shown.
    QString customerNumber() const;

private:
    QVariant firstCustomerNamed(const QString &name);
    void fillContactsOf(const QString &customerNo);

    TdmMain &m_dm;
    MessageSeam &m_messages;
    KeyedCombo *m_customer;
    KeyedCombo *m_contact;
    Contacts m_contacts;
};

} // namespace orvo::crm

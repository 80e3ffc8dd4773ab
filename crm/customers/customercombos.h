#pragma once

#include "common/frame/permissions.h"

#include <QObject>
#include <QString>

class QComboBox;

namespace orvo {
class MessageSeam;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

// The customer and contact-person drop-downs of a dialog that picks a
// customer and then one of its contact persons; both accept typing, and the
// customer list offers every name containing what is typed. The customers are read once,
// with their numbers kept per item, and follow the customer screen's rule
// (without 1903011 only published ones). The contact list is either the
// chosen customer's, read again whenever another customer is chosen, or every
// customer's contact persons at once. Typed contact text is never cleared.
class CustomerContactCombos : public QObject
{
    Q_OBJECT
public:
    enum class Contacts { OfChosenCustomer, OfEveryCustomer };

    CustomerContactCombos(TdmMain &dm, MessageSeam &messages, const Permissions &permissions, QComboBox *customer,
                          QComboBox *contact, Contacts contacts, QObject *parent = nullptr);

    // Reads the lists; a refusal is shown and leaves them empty.
    bool fill();

    // A stored customer name: the first customer of that name is chosen (and
    // its contact persons offered); a name no longer listed stays as shown.
    void showCustomer(const QString &name);

    QString customerName() const;
    bool customerListed() const;
    // The number of the customer shown; empty when no listed customer has
    // the name shown.
    QString customerNumber() const;

private:
    void fillContactsOfChosen();

    TdmMain &m_dm;
    MessageSeam &m_messages;
    Permissions m_permissions;
    QComboBox *m_customer;
    QComboBox *m_contact;
    Contacts m_contacts;
};

} // namespace orvo::crm

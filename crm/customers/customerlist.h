#pragma once

#include "common/data/dataset.h"

#include <QString>

class QTreeView;

namespace orvo {
class Permissions;
}

namespace orvo::crm {

// The right to see unpublished customers on the customer screen (and to
// publish or unpublish them).
inline const QString SeeAllCustomersCode = QStringLiteral("1903011");

// Every customer, the statement the customer-based screens open with.
inline const QString AllCustomersStatement = QStringLiteral("select * from custerminfo");

// The customer list of the screens built on customers: the columns headed as
// the customer screen heads them ("sq" hidden) and the key "idnum". Every
// customer is listed.
void SetUpCustomerList(TDataSet &list);

// The customer screen's list: the same, with the screen's rule that an
// operator without 1903011 sees only published customers, applied to every
// opening whatever filter or query is in force. The rule is this screen's
// own: the other screens list every customer, and the server hides none.
// `permissions` is read at each opening and must outlive the list.
void SetUpCustomerList(TDataSet &list, const Permissions &permissions);

// The rule on its own: without 1903011 only published rows.
TDataSet::Statement CustomersVisibleTo(const TDataSet::Statement &statement, const Permissions &permissions);

// After the list is opened: "sq" hidden in the grid, room for a whole customer
// number and a usual company name.
void FitCustomerColumns(QTreeView &grid, const TDataSet &list);

} // namespace orvo::crm

#pragma once

#include "common/data/dataset.h"

#include <QString>

class QTreeView;

namespace orvo {

class Permissions;

// Every customer, the statement the customer-based screens open with.
inline const QString AllCustomersStatement = QStringLiteral("select * from custerminfo");

// The customer list of the screens built on customers: the columns headed as
// the customer screen heads them ("sq" hidden), the key "idnum", and the rule
// that an operator without 1903011 sees only published customers, applied to
// every opening whatever filter or query is in force. `permissions` is read at
// each opening and must outlive the list.
void SetUpCustomerList(TDataSet &list, const Permissions &permissions);

// The rule on its own, for a statement over custerminfo that a data set does
// not open (a dialog's customer list): without 1903011 only published rows.
TDataSet::Statement CustomersVisibleTo(const TDataSet::Statement &statement, const Permissions &permissions);

// After the list is opened: "sq" hidden in the grid, room for a whole customer
// number and a usual company name.
void FitCustomerColumns(QTreeView &grid, const TDataSet &list);

} // namespace orvo

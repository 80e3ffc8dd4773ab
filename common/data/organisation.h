#pragma once

#include <QString>

namespace orvo {

class TdmMain;

// The organisation that uses the system (table xtsydw, one row expected).
struct Organisation
{
    bool exists = false; // false when the table has no row; the texts are then empty
    QString dwmc; // name
    QString dwdz; // address
    QString lxdh; // telephone
    QString yhxz; // notes for the users
};

// Reads the first row of xtsydw. Throws DbError when the statement is refused.
Organisation ReadOrganisation(TdmMain &dm);

} // namespace orvo

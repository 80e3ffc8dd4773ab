#include "common/data/organisation.h"

#include "common/data/dmmain.h"

#include <QSqlQuery>

namespace orvo {

Organisation ReadOrganisation(TdmMain &dm)
{
    QSqlQuery query = dm.exec(QStringLiteral("SELECT dwmc, dwdz, lxdh, yhxz FROM xtsydw LIMIT 1"));
    Organisation organisation;
    if (query.next()) {
        organisation.exists = true;
        organisation.dwmc = query.value(0).toString();
        organisation.dwdz = query.value(1).toString();
        organisation.lxdh = query.value(2).toString();
        organisation.yhxz = query.value(3).toString();
    }
    return organisation;
}

} // namespace orvo

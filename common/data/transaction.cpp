#include "common/data/transaction.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"

#include <QtGlobal>

namespace orvo {

Transaction::Transaction(TdmMain &dm)
    : m_dm(dm)
{
    m_dm.beginTransaction();
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::commit()
{
    if (!m_open)
        throw DbError(QStringLiteral("事务已经结束"));
    try {
        m_dm.commitTransaction();
    } catch (const DbError &) {
        rollback();
        throw;
    }
    m_open = false;
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    try {
        m_dm.rollbackTransaction();
    } catch (const DbError &error) {
        // Nothing more can be done; the connection has already given up the work.
        qWarning("rollback failed: %s", error.what());
    }
}

} // namespace orvo

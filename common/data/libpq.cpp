#include "common/data/libpq.h"

#include "common/data/dberror.h"

#include <dlfcn.h>

namespace orvo {

namespace {

template<typename Function>
void resolve(void *library, const char *name, Function &function, QString &missing)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        missing = QString::fromLatin1(name);
}

LibPq load(QString &failure)
{
    LibPq pq{};
    // The soname libpq has had since PostgreSQL 8.x; the Qt driver loaded it already.
    void *library = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        failure = QString::fromLocal8Bit(dlerror());
        return pq;
    }
    resolve(library, "PQhost", pq.host, failure);
    resolve(library, "PQport", pq.port, failure);
    resolve(library, "PQdb", pq.db, failure);
    resolve(library, "PQuser", pq.user, failure);
    resolve(library, "PQstatus", pq.status, failure);
    resolve(library, "PQtransactionStatus", pq.transactionStatus, failure);
    resolve(library, "PQencryptPasswordConn", pq.encryptPasswordConn, failure);
    resolve(library, "PQerrorMessage", pq.errorMessage, failure);
    resolve(library, "PQfreemem", pq.freemem, failure);
    return pq;
}

} // namespace

const LibPq &Pq()
{
    static QString failure;
    static const LibPq pq = load(failure);
    if (!failure.isEmpty())
        throw DbError(QStringLiteral("libpq 不能加载：%1").arg(failure));
    return pq;
}

} // namespace orvo

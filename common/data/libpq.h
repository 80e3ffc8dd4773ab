#pragma once

#include <libpq-fe.h>

namespace orvo {

// The few libpq calls the suite makes itself, always on a connection that Qt's
// PostgreSQL driver has opened (and so loaded libpq for). The programs do not
// link libpq: a session on the embedded file never loads it and its own
// dependencies (TLS, Kerberos, LDAP), which shortens every start.
struct LibPq
{
    decltype(&::PQhost) host;
    decltype(&::PQport) port;
    decltype(&::PQdb) db;
    decltype(&::PQuser) user;
    decltype(&::PQstatus) status;
    decltype(&::PQtransactionStatus) transactionStatus;
    decltype(&::PQencryptPasswordConn) encryptPasswordConn;
    decltype(&::PQerrorMessage) errorMessage;
    decltype(&::PQfreemem) freemem;
};

// Loaded on first use; throws DbError when libpq cannot be loaded.
const LibPq &Pq();

} // namespace orvo

#pragma once

namespace orvo {

class TdmMain;

// A transaction on cnnMain that rolls back unless commit() was reached,
// so an exception anywhere in between leaves nothing half-written.
class Transaction
{
public:
    explicit Transaction(TdmMain &dm); // throws DbError when it cannot begin
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit(); // throws DbError; the transaction is over either way
    void rollback();

private:
    TdmMain &m_dm;
    bool m_open = true;
};

} // namespace orvo

#pragma once

#include "common/data/dberror.h"
#include "common/data/dmmain.h"

#include <QThread>

#include <functional>
#include <memory>

namespace orvo::test {

// Runs `work` on a thread of its own with a connection of its own; what it
// throws is handed back as text.
class Workstation
{
public:
    Workstation(const ConnectionParams &params, std::function<void(TdmMain &)> work)
        : m_thread(QThread::create([this, params, work = std::move(work)] {
            try {
                TdmMain dm;
                dm.open(params);
                work(dm);
            } catch (const DbError &error) {
                m_error = error.serverText();
            }
        }))
    {
        m_thread->start();
    }
    // The thread's error, once it has ended.
    QString finish()
    {
        m_thread->wait();
        return m_error;
    }

private:
    QString m_error;
    std::unique_ptr<QThread> m_thread;
};

} // namespace orvo::test

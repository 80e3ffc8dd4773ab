#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace orvo {

// The jumps between screens ("转到合同管理", the activity screen's "转到客户联系人"
// …): a screen asks for a jump by name, the feature that owns the target
// screen answers it. A screen need not know the other screen's class.
class Navigator : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const QVariant &argument)>;

    explicit Navigator(QObject *parent = nullptr);

    void registerJump(const QString &name, const Handler &handler);
    bool canJump(const QString &name) const { return m_handlers.contains(name); }
    // False when no feature answers the jump (its screen is not built yet).
    bool jump(const QString &name, const QVariant &argument = {}) const;

private:
    QHash<QString, Handler> m_handlers;
};

// The jumps of this suite.
namespace Jumps {
inline const QString Customers = QStringLiteral("customers");             // argument: a customer number, or none
inline const QString Contracts = QStringLiteral("contracts");             // no argument
inline const QString ActivitiesOfCustomer = QStringLiteral("activities"); // argument: a customer number
inline const QString DashboardRows = QStringLiteral("dashboardRows"); // argument: a figure's rows (crm::DrillDown)
} // namespace Jumps

} // namespace orvo

#include "admin/log/tfrmfilter.h"

#include "common/widgets/datetimepair.h"
#include "common/widgets/formdialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

namespace orvo::admin {

TfrmFilter::TfrmFilter(const QStringList &computers, const QDateTime &now, QWidget *parent)
    : QDialog(parent)
    , m_cbComputerName(new QComboBox(this))
    , m_begin(new DateTimePair(this))
    , m_end(new DateTimePair(this))
{
    setObjectName(QStringLiteral("TfrmFilter"));
    setWindowTitle(QStringLiteral("按时间与计算机名筛选操作日志"));
    m_cbComputerName->setObjectName(QStringLiteral("cbComputerName"));
    m_cbComputerName->setEditable(true);
    m_cbComputerName->addItems(computers);
    m_cbComputerName->setCurrentIndex(-1);
    m_cbComputerName->setMinimumWidth(240);
    m_begin->setValue(QDateTime(now.date().addDays(-1), QTime(0, 0, 0)));
    m_end->setValue(QDateTime(now.date(), QTime(23, 59, 59)));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("计算机名:"), m_cbComputerName);
    form->addRow(QStringLiteral("起始时间:"), m_begin);
    form->addRow(QStringLiteral("结束时间:"), m_end);

    LayOutFormDialog(*this, form, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"), [this] { accept(); })
        ->setDefault(true);
}

QString TfrmFilter::computerName() const
{
    const QString name = m_cbComputerName->currentText();
    return name.trimmed().isEmpty() ? QString() : name;
}

QDateTime TfrmFilter::beginTime() const
{
    return m_begin->value();
}

QDateTime TfrmFilter::endTime() const
{
    return m_end->value();
}

} // namespace orvo::admin

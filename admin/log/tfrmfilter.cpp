#include "admin/log/tfrmfilter.h"

#include "common/widgets/datetimepair.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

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

    auto *ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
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

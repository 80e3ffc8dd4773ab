#include "common/widgets/formdialog.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

void LayOutFormDialog(QDialog &dialog, QFormLayout *form, const QString &okCaption, const QString &cancelCaption,
                      const std::function<void()> &onOk, bool fixedSize)
{
    auto *ok = new QPushButton(okCaption, &dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = new QPushButton(cancelCaption, &dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, onOk);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addLayout(buttons);
    if (fixedSize)
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace orvo

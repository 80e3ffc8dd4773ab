#include "common/widgets/formdialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

QPushButton *layOut(QDialog &dialog, const std::function<void(QVBoxLayout &)> &addForm, const QString &okCaption,
                    const QString &cancelCaption, const std::function<void()> &onOk, bool fixedSize)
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
    addForm(*layout);
    layout->addLayout(buttons);
    if (fixedSize)
        layout->setSizeConstraint(QLayout::SetFixedSize);
    return ok;
}

} // namespace

QPushButton *LayOutFormDialog(QDialog &dialog, QLayout *form, const QString &okCaption, const QString &cancelCaption,
                              const std::function<void()> &onOk, bool fixedSize)
{
    return layOut(
        dialog, [form](QVBoxLayout &layout) { layout.addLayout(form); }, okCaption, cancelCaption, onOk, fixedSize);
}

QPushButton *LayOutFormDialog(QDialog &dialog, QWidget *form, const QString &okCaption, const QString &cancelCaption,
                              const std::function<void()> &onOk, bool fixedSize)
{
    return layOut(
        dialog, [form](QVBoxLayout &layout) { layout.addWidget(form); }, okCaption, cancelCaption, onOk, fixedSize);
}

} // namespace orvo

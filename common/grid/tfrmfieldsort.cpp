#include "common/grid/tfrmfieldsort.h"

#include "common/data/dataset.h"
#include "common/grid/columnlist.h"
#include "common/grid/customsort.h"
#include "common/widgets/dialogchrome.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

TfrmFieldSort::TfrmFieldSort(const TDataSet &dataSet, const QString &initialSort, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_lbFields(new QListWidget(this))
    , m_edtSortFields(new QLineEdit(initialSort, this))
    , m_btnAscending(new QPushButton(QStringLiteral("正向排序(&A)"), this))
    , m_btnDescending(new QPushButton(QStringLiteral("反向排序(&D)"), this))
    , m_btnOK(new QPushButton(QStringLiteral("确定(&O)"), this))
    , m_btnCancel(new QPushButton(QStringLiteral("取消(&C)"), this))
{
    setObjectName(QStringLiteral("frmFieldSort"));
    setWindowTitle(QStringLiteral("自定义排序"));
    setFixedSize(430, 341);

    m_lbFields->setObjectName(QStringLiteral("lbFields"));
    for (const QString &name : dataSet.fieldOrder()) {
        AddFieldItem(*m_lbFields, dataSet, name);
    }
    ShowInColumns(*m_lbFields, 3);
    m_edtSortFields->setObjectName(QStringLiteral("edtSortFields"));

    auto *sortLabel = new QLabel(QStringLiteral("排序字段列表:"), this);
    sortLabel->setBuddy(m_edtSortFields);
    auto *sortRow = new QHBoxLayout;
    sortRow->addWidget(sortLabel);
    sortRow->addWidget(m_edtSortFields, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnAscending);
    buttons->addWidget(m_btnDescending);
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_lbFields, 1);
    layout->addLayout(sortRow);
    layout->addLayout(buttons);

    connect(m_btnAscending, &QPushButton::clicked, this, [this] { addSelected(Qt::AscendingOrder); });
    connect(m_btnDescending, &QPushButton::clicked, this, [this] { addSelected(Qt::DescendingOrder); });
    connect(m_lbFields, &QListWidget::itemDoubleClicked, this, [this] { addSelected(Qt::AscendingOrder); });
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    CenterOnScreen(*this);
}

QString TfrmFieldSort::sortText() const
{
    return m_edtSortFields->text();
}

void TfrmFieldSort::addSelected(Qt::SortOrder order)
{
    const QListWidgetItem *item = m_lbFields->currentItem();
    if (!item || !item->isSelected())
        return;
    m_edtSortFields->setText(AddSortField(m_edtSortFields->text(), item->data(FieldNameRole).toString(), order));
}

void TfrmFieldSort::keyPressEvent(QKeyEvent *event)
{
    // A focused button takes Enter itself; elsewhere Enter moves on. Esc
    // still cancels through QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace orvo

#include "common/grid/tfrmdispdef.h"

#include "common/data/dataset.h"
#include "common/grid/columnlist.h"
#include "common/widgets/dialogchrome.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

TfrmDispDef::TfrmDispDef(const TDataSet &dataSet, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_clbFields(new QListWidget(this))
    , m_btnOK(new QPushButton(QStringLiteral("确定(&O)"), this))
    , m_btnCancel(new QPushButton(QStringLiteral("取消(&C)"), this))
{
    setObjectName(QStringLiteral("frmDispDef"));
    setWindowTitle(QStringLiteral("字段显示自定义"));
    setFixedSize(465, 316);

    m_clbFields->setObjectName(QStringLiteral("clbFields"));
    for (const QString &name : dataSet.fieldOrder()) {
        const TField &field = dataSet.fields().at(dataSet.fieldIndex(name));
        QListWidgetItem *item = AddFieldItem(*m_clbFields, dataSet, name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(field.visible ? Qt::Checked : Qt::Unchecked);
    }
    ShowInColumns(*m_clbFields, 3);
    // Items travel with their check marks when dragged.
    m_clbFields->setDragDropMode(QAbstractItemView::InternalMove);
    m_clbFields->setDefaultDropAction(Qt::MoveAction);

    m_btnOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_clbFields, 1);
    layout->addLayout(buttons);

    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    CenterOnScreen(*this);
}

QList<DisplayField> TfrmDispDef::displayFields() const
{
    QList<DisplayField> fields;
    for (int i = 0; i < m_clbFields->count(); ++i) {
        const QListWidgetItem *item = m_clbFields->item(i);
        fields << DisplayField{item->data(FieldNameRole).toString(), item->checkState() == Qt::Checked};
    }
    return fields;
}

} // namespace orvo

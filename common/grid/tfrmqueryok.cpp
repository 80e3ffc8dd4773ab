#include "common/grid/tfrmqueryok.h"

#include "common/grid/columnlist.h"

#include "common/data/dataset.h"
#include "common/widgets/dialogchrome.h"
#include "common/ui/messageseam.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

namespace {

constexpr int FieldTypeRole = Qt::UserRole + 1;

enum Column { LabelColumn, OperationColumn, ValueColumn };

} // namespace

TfrmQueryOK::TfrmQueryOK(const TDataSet &dataSet, MessageSeam &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_messages(messages)
    , m_cbField(new QComboBox(this))
    , m_cbOperation(new QComboBox(this))
    , m_edtValue(new QLineEdit(this))
    , m_lvwConditions(new QTableWidget(0, 3, this))
    , m_btnAdd(new QPushButton(QStringLiteral("新增(&A)"), this))
    , m_btnModify(new QPushButton(QStringLiteral("修改(&E)"), this))
    , m_btnDelete(new QPushButton(QStringLiteral("删除(&D)"), this))
    , m_btnOK(new QPushButton(QStringLiteral("确定(&O)"), this))
{
    setObjectName(QStringLiteral("frmQueryOK"));
    setWindowTitle(QStringLiteral("万能查询"));
    setFixedSize(340, 246);

    m_cbField->setObjectName(QStringLiteral("cbField"));
    m_cbField->setMaxVisibleItems(20);
    for (const QString &name : dataSet.fieldOrder()) {
        const TField &field = dataSet.fields().at(dataSet.fieldIndex(name));
        if (!IsQueryableType(field.type))
            continue;
        m_cbField->addItem(field.label, field.name);
        m_cbField->setItemData(m_cbField->count() - 1, int(field.type), FieldTypeRole);
    }
    m_cbField->setCurrentIndex(-1);
    m_cbOperation->setObjectName(QStringLiteral("cbOperation"));
    m_cbOperation->addItems(QueryOperators());
    m_cbOperation->setCurrentIndex(-1);
    m_edtValue->setObjectName(QStringLiteral("edtValue"));

    auto *top = new QFrame(this);
    top->setFrameShape(QFrame::StyledPanel);
    auto *editors = new QGridLayout(top);
    editors->setContentsMargins(8, 6, 8, 6);
    editors->setVerticalSpacing(4);
    const QList<QPair<QString, QWidget *>> rows{{QStringLiteral("字 段 名:"), m_cbField},
                                                {QStringLiteral("运 算 符:"), m_cbOperation},
                                                {QStringLiteral("字 段 值:"), m_edtValue}};
    for (int row = 0; row < rows.size(); ++row) {
        auto *label = new QLabel(rows.at(row).first, top);
        label->setBuddy(rows.at(row).second);
        editors->addWidget(label, row, 0);
        editors->addWidget(rows.at(row).second, row, 1);
    }
    editors->setColumnStretch(1, 1);

    m_lvwConditions->setObjectName(QStringLiteral("lvwConditions"));
    m_lvwConditions->setHorizontalHeaderLabels(
        {QStringLiteral("字段名"), QStringLiteral("运算符"), QStringLiteral("字段值")});
    m_lvwConditions->verticalHeader()->hide();
    m_lvwConditions->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_lvwConditions->horizontalHeader()->setHighlightSections(false);
    m_lvwConditions->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lvwConditions->setColumnWidth(LabelColumn, 80);
    m_lvwConditions->setColumnWidth(ValueColumn, 190);
    m_lvwConditions->horizontalHeader()->setSectionResizeMode(OperationColumn, QHeaderView::Stretch);
    m_lvwConditions->setShowGrid(true);
    m_lvwConditions->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lvwConditions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvwConditions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lvwConditions->setWordWrap(false);
    m_lvwConditions->installEventFilter(this);

    m_btnAdd->setToolTip(QStringLiteral("增加您输入的条件"));
    m_btnModify->setToolTip(QStringLiteral("将当前网格中所选定的条件修改"));
    m_btnDelete->setToolTip(QStringLiteral("删除当前选定的条件"));
    m_btnOK->setToolTip(QStringLiteral("开始查询"));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (QPushButton *button : {m_btnAdd, m_btnModify, m_btnDelete, m_btnOK})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(5);
    layout->addWidget(top);
    layout->addWidget(m_lvwConditions, 1);
    layout->addLayout(buttons);

    connect(m_btnAdd, &QPushButton::clicked, this, &TfrmQueryOK::btnAddClick);
    connect(m_btnModify, &QPushButton::clicked, this, &TfrmQueryOK::btnModifyClick);
    connect(m_btnDelete, &QPushButton::clicked, this, &TfrmQueryOK::btnDeleteClick);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_lvwConditions, &QTableWidget::currentCellChanged, this, &TfrmQueryOK::rowSelected);

    CenterOnScreen(*this);
}

QList<QueryCondition> TfrmQueryOK::conditions() const
{
    QList<QueryCondition> list;
    for (int row = 0; row < m_lvwConditions->rowCount(); ++row)
        list << QueryCondition{m_lvwConditions->item(row, LabelColumn)->data(FieldNameRole).toString(),
                               m_lvwConditions->item(row, OperationColumn)->text(),
                               m_lvwConditions->item(row, ValueColumn)->text()};
    return list;
}

bool TfrmQueryOK::editorsReady(const QString &noFieldText)
{
    if (m_cbField->currentIndex() < 0) {
        m_messages.ShowMessage(noFieldText);
        m_cbField->setFocus();
        return false;
    }
    if (m_cbOperation->currentIndex() < 0) {
        m_messages.ShowMessage(QStringLiteral("请选择运算符！"));
        m_cbOperation->setFocus();
        return false;
    }
    if (m_edtValue->text().isEmpty()) {
        m_messages.ShowMessage(QStringLiteral("请输入字段值！"));
        m_edtValue->setFocus();
        return false;
    }
    const auto type = QMetaType::Type(m_cbField->currentData(FieldTypeRole).toInt());
    if (const QString problem = ConditionValueProblem(type, m_cbOperation->currentText(), m_edtValue->text());
        !problem.isEmpty()) {
        m_messages.ShowMessage(problem);
        m_edtValue->setFocus();
        m_edtValue->selectAll();
        return false;
    }
    return true;
}

void TfrmQueryOK::writeRow(int row)
{
    // The row keeps the field it was made for, so that two fields sharing
    // a label are still told apart.
    auto *label = new QTableWidgetItem(m_cbField->currentText());
    label->setData(FieldNameRole, m_cbField->currentData(FieldNameRole));
    label->setData(FieldTypeRole, m_cbField->currentData(FieldTypeRole));
    m_lvwConditions->setItem(row, LabelColumn, label);
    m_lvwConditions->setItem(row, OperationColumn, new QTableWidgetItem(m_cbOperation->currentText()));
    m_lvwConditions->setItem(row, ValueColumn, new QTableWidgetItem(m_edtValue->text()));
}

void TfrmQueryOK::btnAddClick()
{
    if (!editorsReady(QStringLiteral("请选择字段名！")))
        return;
    const int row = m_lvwConditions->rowCount();
    m_lvwConditions->insertRow(row);
    writeRow(row);
    m_lvwConditions->selectionModel()->setCurrentIndex(m_lvwConditions->model()->index(row, LabelColumn),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_cbField->setFocus();
}

void TfrmQueryOK::btnModifyClick()
{
    const QModelIndexList selected = m_lvwConditions->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    if (!editorsReady(QStringLiteral("请选择字段！")))
        return;
    const auto first = std::min_element(selected.begin(), selected.end(),
                                        [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    writeRow(first->row());
}

void TfrmQueryOK::btnDeleteClick()
{
    QList<int> rows;
    for (const QModelIndex &index : m_lvwConditions->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows)
        m_lvwConditions->removeRow(row);
}

void TfrmQueryOK::rowSelected()
{
    const int row = m_lvwConditions->currentRow();
    if (row < 0 || !m_lvwConditions->item(row, LabelColumn))
        return;
    m_cbField->setCurrentIndex(m_cbField->findData(m_lvwConditions->item(row, LabelColumn)->data(FieldNameRole)));
    m_cbOperation->setCurrentIndex(m_cbOperation->findText(m_lvwConditions->item(row, OperationColumn)->text()));
    m_edtValue->setText(m_lvwConditions->item(row, ValueColumn)->text());
}

void TfrmQueryOK::keyPressEvent(QKeyEvent *event)
{
    // A focused button takes Enter itself and clicks; anywhere else Enter
    // moves on to the next control.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmQueryOK::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lvwConditions && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        btnDeleteClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvo

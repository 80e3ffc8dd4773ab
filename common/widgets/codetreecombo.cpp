#include "common/widgets/codetreecombo.h"

#include "common/data/codetree.h"
#include "common/widgets/choiceonly.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeView>

namespace orvo {

CodeTreeCombo::CodeTreeCombo(QWidget *parent)
    : QComboBox(parent)
    , m_model(new QStandardItemModel(this))
    , m_view(new QTreeView)
{
    m_view->header()->hide();
    setModel(m_model);
    setView(m_view); // the combo owns the view from here on
    // The text shows the chosen node's caption; typing changes nothing.
    MakeChoiceOnly(this);
    connect(this, &QComboBox::activated, this, [this] { choose(m_view->currentIndex()); });
}

void CodeTreeCombo::setTree(const CodeTree &tree, const QString &rootCaption, const QVariant &rootCode)
{
    FillCodeTreeModel(*m_model, tree, rootCaption, rootCode);
    m_view->expandAll();
    choose(QModelIndex());
}

QVariant CodeTreeCombo::currentCode() const
{
    return m_chosen.isValid() ? m_chosen.data(CodeRole) : QVariant();
}

QStandardItem *CodeTreeCombo::itemOfCode(QStandardItem *from, const QVariant &code) const
{
    if (from->data(CodeRole) == code)
        return from;
    for (int row = 0; row < from->rowCount(); ++row)
        if (QStandardItem *found = itemOfCode(from->child(row), code))
            return found;
    return nullptr;
}

bool CodeTreeCombo::setCurrentCode(const QVariant &code)
{
    QStandardItem *root = m_model->invisibleRootItem();
    QStandardItem *found = code.isNull() ? nullptr : itemOfCode(root, code);
    if (found == root)
        found = nullptr;
    choose(found ? found->index() : QModelIndex());
    return found != nullptr;
}

void CodeTreeCombo::choose(const QModelIndex &index)
{
    m_chosen = index;
    const QSignalBlocker blocker(this);
    setEditText(index.isValid() ? index.data().toString() : QString());
}

void CodeTreeCombo::showPopup()
{
    QComboBox::showPopup();
    // After the combo has put its own row current: the chosen node is the one marked.
    if (m_chosen.isValid()) {
        m_view->setCurrentIndex(m_chosen);
        m_view->scrollTo(m_chosen);
    }
}

} // namespace orvo

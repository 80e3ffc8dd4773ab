#pragma once

#include <QComboBox>
#include <QVariant>

class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace orvo {

struct CodeTree;

// A drop-down that shows a code tree (product types, departments) and is
// chosen by code, never by caption: two nodes of one name stay apart.
class CodeTreeCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit CodeTreeCombo(QWidget *parent = nullptr);

    // Replaces the tree; nothing is chosen afterwards.
    void setTree(const CodeTree &tree, const QString &rootCaption, const QVariant &rootCode);

    // The code of the chosen node; null when none is chosen.
    QVariant currentCode() const;
    // Chooses the node with this code; false (and nothing chosen) when the tree has none.
    bool setCurrentCode(const QVariant &code);

    void showPopup() override;

private:
    QStandardItem *itemOfCode(QStandardItem *from, const QVariant &code) const;
    void choose(const QModelIndex &index);

    QStandardItemModel *m_model;
    QTreeView *m_view;
    QPersistentModelIndex m_chosen;
};

} // namespace orvo

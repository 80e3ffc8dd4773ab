#include "common/widgets/keyedcombo.h"

#include "common/data/dmmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QSqlQuery>

namespace orvo {

void KeyedNames::setItems(QStringList names, QVariantList keys)
{
    beginResetModel();
    m_names = std::move(names);
    m_keys = std::move(keys);
    endResetModel();
}

int KeyedNames::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant KeyedNames::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_names.at(index.row());
    if (role == Qt::UserRole)
        return m_keys.at(index.row());
    return {};
}

void FillKeyedCombo(TdmMain &dm, QComboBox *combo, const QString &sql, const QVariantList &params)
{
    QStringList names;
    QVariantList keys;
    QSqlQuery query = dm.exec(sql, params);
    while (query.next()) {
        keys << query.value(0);
        names << query.value(1).toString().trimmed();
    }
    // Filling is not a choice of the user: the combo's own change signals stay quiet.
    const QSignalBlocker blocker(combo);
    const QString shown = combo->currentText();
    auto *items = qobject_cast<KeyedNames *>(combo->model());
    if (!items) {
        items = new KeyedNames(combo);
        combo->setModel(items);
    }
    items->setItems(std::move(names), std::move(keys));
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(shown);
}

QVariant ChosenKey(const QComboBox *combo)
{
    const QString shown = combo->currentText().trimmed();
    if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == shown)
        return combo->itemData(combo->currentIndex());
    const int first = combo->findText(shown, Qt::MatchExactly);
    return first >= 0 ? combo->itemData(first) : QVariant();
}

void ShowKeyedName(QComboBox *combo, const QString &name, const QVariant &key)
{
    int row = key.isNull() ? -1 : combo->findData(key);
    if (row < 0 || combo->itemText(row) != name)
        row = combo->findText(name, Qt::MatchExactly);
    combo->setCurrentIndex(row);
    if (combo->isEditable())
        combo->setEditText(name);
}

void PrepareLongCombo(QComboBox *combo)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    if (auto *list = qobject_cast<QListView *>(combo->view()))
        list->setUniformItemSizes(true);
}

} // namespace orvo

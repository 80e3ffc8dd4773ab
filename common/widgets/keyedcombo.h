#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class QComboBox;

namespace orvo {

class TdmMain;

// The items of a drop-down that shows names and keeps a key beside each, so
// that two items of the same name stay apart (two customers called alike, two
// activities of one subject). Cheap at a hundred thousand items: two lists,
// no item objects.
class KeyedNames : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setItems(QStringList names, QVariantList keys);
    QVariant keyAt(int row) const { return row >= 0 && row < m_keys.size() ? m_keys.at(row) : QVariant(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    // The name as display and edit text; the key as Qt::UserRole.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_names;
    QVariantList m_keys;
};

// Makes `combo` show KeyedNames (made on first use) and fills them from a
// statement whose first column is the key and second the name, in the order
// returned. The combo's shown text stays. Throws DbError.
void FillKeyedCombo(TdmMain &dm, QComboBox *combo, const QString &sql, const QVariantList &params = {});

// The key of what the combo shows: the current item's when its name is the
// text shown, else the first item with that name; null when no item has it.
QVariant ChosenKey(const QComboBox *combo);

// Shows `name`: the item with `key` when the list holds one (so the right one
// of two items of the same name is the current), else the first with that
// name, else the name as text only.
void ShowKeyedName(QComboBox *combo, const QString &name, const QVariant &key = {});

// A drop-down meant for long lists: its size does not depend on every item,
// and its list lays items out as rows of one height.
void PrepareLongCombo(QComboBox *combo);

} // namespace orvo

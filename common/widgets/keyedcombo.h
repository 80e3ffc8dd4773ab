#pragma once

#include <QAbstractListModel>
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace orvo {

class DbError;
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

    // `details` (optional, one per name) are shown beside the name in the
    // open list only, so that items of one name can be told apart there.
    void setItems(QStringList names, QVariantList keys, QStringList details = {});

    int rowCount(const QModelIndex &parent = {}) const override;
    // The name as edit text, the name and its detail as display text; the
    // key as Qt::UserRole.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool hasDetails() const { return !m_details.isEmpty(); }

private:
    QStringList m_names;
    QVariantList m_keys;
    QStringList m_details;
};

// An editable drop-down over KeyedNames read from a statement (first column
// the key, second the name, in the order returned). A long list is read when
// it is first needed, once: when the list is opened, when the user types
// into the field, or when the key of what is shown is asked for. A stored
// value shown meanwhile keeps its key, so a dialog opens at once whatever the
// size of its lists. Typed text is never cleared.
class KeyedCombo : public QComboBox
{
    Q_OBJECT
public:
    using Refusal = std::function<void(const DbError &)>;

    explicit KeyedCombo(QWidget *parent = nullptr);

    // The statement of the items, read on first need; `onRefusal` hears a
    // statement the server refuses (the list stays empty).
    void setSource(TdmMain &dm, const QString &sql, const QVariantList &params, Refusal onRefusal);
    // The same with parameters taken when the list is read. With either,
    // columns after the second are shown beside the name in the open list.
    using Params = std::function<QVariantList()>;
    void setSourceWithParams(TdmMain &dm, const QString &sql, Params params, Refusal onRefusal);
    // The list is read again when next needed (its parameters have changed);
    // the item chosen stays chosen.
    void rereadWhenNeeded() { m_loaded = false; }
    // Reads the items now unless they have been read; false on a refusal.
    bool ensureLoaded();
    bool isLoaded() const { return m_loaded; }

    // Shows a stored name with its key, without reading the list.
    void showStored(const QString &name, const QVariant &key = {});
    // The key of what is shown: the stored key while the stored name is
    // shown and no item was chosen; else the current item's key when its
    // name is shown, else the first item with that name; null when none.
    QVariant chosenKey();

    void showPopup() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyedNames *m_items;
    std::function<void(QStringList &, QVariantList &, QStringList &)> m_read;
    Refusal m_onRefusal;
    bool m_loaded = false;
    QString m_storedName;
    QVariant m_storedKey;
};

} // namespace orvo

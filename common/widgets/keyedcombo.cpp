/*
 * KeyedNames keeps three parallel lists (name, key, detail) that are replaced together, and
 * KeyedCombo uses it as its model. Setting a source only stores a reader closure. ensureLoaded
 * runs that closure the first time the list is needed: on opening the popup, on typing, or on
 * chosenKey. A DbError goes to the refusal callback and drops the reader. showStored puts a name
 * and key in the field without reading. chosenKey turns the shown text into a key: first the
 * stored key, then the current item, then the first item with that exact name. The closure holds
 * TdmMain by reference, so it must still exist whenever the list is read.
 */
#include "common/widgets/keyedcombo.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace orvo {

namespace {

// Empty parts are skipped by the caller, so a row with blank extra columns gets no detail.
QString detailText(const QVariant &value)
{
    return FieldDisplayText(value).trimmed();
}

} // namespace

void KeyedNames::setItems(QStringList names, QVariantList keys, QStringList details)
{
    // The reset makes views drop the old rows; all three lists are swapped in between, so none is
    // seen half-replaced.
    beginResetModel();
    m_names = std::move(names);
    m_keys = std::move(keys);
    m_details = std::move(details);
    endResetModel();
}

int KeyedNames::rowCount(const QModelIndex &parent) const
{
    // A flat list: no index has children.
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant KeyedNames::data(const QModelIndex &index, int role) const
{
    // Only names bound the row; details are checked separately further on because they are empty
    // when the statement has just two columns.
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    // An editable combo shows the edit text in its field and the display
    // text in its open list.
    if (role == Qt::DisplayRole && index.row() < m_details.size() && !m_details.at(index.row()).isEmpty())
        return m_names.at(index.row()) + QStringLiteral("　") + m_details.at(index.row());
    // The bare name is what chosenKey matches with Qt::EditRole, so a detail never spoils a name
    // lookup.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_names.at(index.row());
    // Qt::UserRole is the role QComboBox's itemData and findData use by default, so the key is
    // reachable through them.
    if (role == Qt::UserRole)
        return m_keys.at(index.row());
    return {};
}

KeyedCombo::KeyedCombo(QWidget *parent)
    : QComboBox(parent)
    , m_items(new KeyedNames(this))
{
    setEditable(true);
    // NoInsert keeps typed text out of the list, because an item there would have no key.
    setInsertPolicy(QComboBox::NoInsert);
    setModel(m_items);
    // Neither the size nor the list may depend on every item.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Together with the policy above, the width comes from a 12-character minimum instead of
    // measuring every item.
    setMinimumContentsLength(12);
    if (auto *list = qobject_cast<QListView *>(view()))
        list->setUniformItemSizes(true);
    // Watching the line edit lets typing trigger the first read (see eventFilter).
    lineEdit()->installEventFilter(this);
}

void KeyedCombo::setSource(TdmMain &dm, const QString &sql, const QVariantList &params, Refusal onRefusal)
{
    // Fixed parameters become a function that always returns the same list.
    setSourceWithParams(dm, sql, [params] { return params; }, std::move(onRefusal));
}

void KeyedCombo::setSourceWithParams(TdmMain &dm, const QString &sql, Params params, Refusal onRefusal)
{
    // sql and params are copied; params() is called on each read, so parameters changed before
    // rereadWhenNeeded take effect. Column 0 is the key, column 1 the name, and further columns
    // are joined into the detail. A detail is added per row only when there are more than two
    // columns, so details are either one per name or absent.
    m_read = [&dm, sql, params](QStringList &names, QVariantList &keys, QStringList &details) {
        QSqlQuery query = dm.exec(sql, params());
        const int columns = query.record().count();
        while (query.next()) {
            keys << query.value(0);
            names << query.value(1).toString().trimmed();
            if (columns <= 2)
                continue;
            QStringList parts;
            for (int column = 2; column < columns; ++column)
                if (const QString part = detailText(query.value(column)); !part.isEmpty())
                    parts << part;
            details << parts.join(QStringLiteral("　"));
        }
    };
    m_onRefusal = std::move(onRefusal);
    // A new statement is read at the next need, even if an older one was loaded.
    m_loaded = false;
}

bool KeyedCombo::ensureLoaded()
{
    // Without a reader (never set, or dropped after a refusal) nothing is read, so a refused
    // statement is not tried again until a source is set anew.
    if (m_loaded || !m_read)
        return m_loaded;
    QStringList names;
    QVariantList keys;
    QStringList details;
    try {
        m_read(names, keys, details);
    } catch (const DbError &error) {
        m_read = {};
        if (m_onRefusal)
            m_onRefusal(error);
        return false;
    }
    m_loaded = true;
    // Reading is not a choice of the user: the change signals stay quiet.
    const QSignalBlocker blocker(this);
    const QString shown = currentText();
    // Read again, the item chosen before stays the one chosen.
    const QVariant chosen
        = currentIndex() >= 0 && itemText(currentIndex()) == shown ? itemData(currentIndex()) : QVariant();
    m_items->setItems(std::move(names), std::move(keys), std::move(details));
    // Details make rows wider, so the popup is at least 440 pixels or the combo's own width,
    // whichever is more.
    if (m_items->hasDetails())
        view()->setMinimumWidth(std::max(width(), 440));
    // The previous choice wins, then the stored key while its name is still shown; otherwise no
    // item, as also when findData finds nothing.
    int row = -1;
    if (!chosen.isNull())
        row = findData(chosen);
    else if (shown == m_storedName && !m_storedKey.isNull())
        row = findData(m_storedKey);
    setCurrentIndex(row);
    // setCurrentIndex replaces or clears the edit text, so the text shown before is put back.
    setEditText(shown);
    return true;
}

void KeyedCombo::showStored(const QString &name, const QVariant &key)
{
    m_storedName = name;
    m_storedKey = key;
    // Before loading, the model may be empty or out of date, so no item is selected against it.
    setCurrentIndex(key.isNull() || !m_loaded ? -1 : findData(key));
    setEditText(name);
    lineEdit()->setCursorPosition(0); // the start of a long name, not its end
}

QVariant KeyedCombo::chosenKey()
{
    const QString shown = currentText().trimmed();
    // Blank or whitespace-only text has no key.
    if (shown.isEmpty())
        return {};
    // The stored key is returned without reading the list when the stored name is still shown and
    // either nothing, or an item with the same key, is current.
    if (!m_storedKey.isNull() && shown == m_storedName
        && (currentIndex() < 0 || itemData(currentIndex()) == m_storedKey))
        return m_storedKey;
    // The result is ignored: after a refusal the lookups below run on the old items and usually
    // give null.
    ensureLoaded();
    if (currentIndex() >= 0 && itemText(currentIndex()) == shown)
        return itemData(currentIndex());
    // By the name alone: the open list's text may carry a detail beside it.
    const int first = findData(shown, Qt::EditRole, Qt::MatchExactly);
    return first >= 0 ? itemData(first) : QVariant();
}

void KeyedCombo::showPopup()
{
    // Reads before opening so the popup shows the items.
    ensureLoaded();
    QComboBox::showPopup();
}

bool KeyedCombo::eventFilter(QObject *watched, QEvent *event)
{
    // Typing (or a character from an input method) searches the whole list.
    const bool typing = (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->text().isEmpty())
                        || event->type() == QEvent::InputMethod;
    if (watched == lineEdit() && typing)
        ensureLoaded();
    // The event is only observed and always passed on.
    return QComboBox::eventFilter(watched, event);
}

} // namespace orvo

/*
 * Snapshots what a dialog shows so it can later tell whether anything changed. remember() records
 * each input widget's shown value under the area, except cell editors inside item views, plus
 * every tracked model's cells as strings. changed() compares the live state with that snapshot.
 * Widgets and models are held by QPointer, so destroyed ones are skipped, and widgets created
 * after remember() are never looked at.
 */
#include "common/widgets/typedwork.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace orvo {

namespace {

// The value an editor shows; invalid for widgets that take no input.
QVariant shownValue(const QWidget *widget)
{
    // Text editors give their text, combos their current text, and checkable buttons a bool. Plain
    // buttons and other widgets give an invalid value and are left out.
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return text->toPlainText();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return text->toPlainText();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && button->isCheckable())
        return button->isChecked();
    return {};
}

// Cell editors of a grid belong to its model, which is compared instead.
bool insideItemView(const QWidget *widget, const QWidget *area)
{
    // Walks up only as far as the area, so an item view outside it does not count.
    for (const QWidget *w = widget->parentWidget(); w && w != area; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w))
            return true;
    return false;
}

} // namespace

TypedWork::TypedWork(const QWidget *area)
    : m_area(area)
{}

void TypedWork::track(const QAbstractItemModel *model)
{
    // A model deleted later becomes null and is skipped.
    m_models.append(model);
}

void TypedWork::remember()
{
    m_editors = editorValues();
    m_cells = modelCells();
    m_remembered = true;
}

bool TypedWork::changed() const
{
    // With no snapshot there is nothing to compare against.
    if (!m_remembered)
        return false;
    for (const auto &[editor, before] : m_editors)
        if (editor && shownValue(editor) != before)
            return true;
    // Rows added or removed change the list's length; edited cells change their strings.
    return modelCells() != m_cells;
}

QList<QPair<QPointer<const QWidget>, QVariant>> TypedWork::editorValues() const
{
    QList<QPair<QPointer<const QWidget>, QVariant>> values;
    // findChildren searches all descendants, not just direct children.
    for (const QWidget *widget : m_area->findChildren<const QWidget *>()) {
        if (insideItemView(widget, m_area))
            continue;
        if (const QVariant value = shownValue(widget); value.isValid())
            values.append({widget, value});
    }
    return values;
}

QList<QStringList> TypedWork::modelCells() const
{
    QList<QStringList> rows;
    for (const QAbstractItemModel *model : m_models) {
        if (!model)
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data(Qt::EditRole).toString();
            rows << cells;
        }
        // The empty separator keeps a row that moved from one model to the next from looking
        // unchanged.
        rows << QStringList(); // where one model ends
    }
    return rows;
}

} // namespace orvo

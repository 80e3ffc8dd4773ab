#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QAbstractItemModel;

namespace orvo {

// What a dialog's editors show at one moment, to tell later whether the user
// typed or chose anything since. Only what can be seen counts: typing a
// value and putting it back is no change. Editors made later (a grid's cell
// editor) are not looked at; a model handed to track() is compared cell by
// cell (a document's lines).
class TypedWork
{
public:
    explicit TypedWork(const QWidget *area);

    void track(const QAbstractItemModel *model);
    // The state to compare with from now on.
    void remember();
    bool remembered() const { return m_remembered; }
    // False before remember().
    bool changed() const;

private:
    QList<QPair<QPointer<const QWidget>, QVariant>> editorValues() const;
    QList<QStringList> modelCells() const;

    const QWidget *m_area;
    QList<QPointer<const QAbstractItemModel>> m_models;
    QList<QPair<QPointer<const QWidget>, QVariant>> m_editors;
    QList<QStringList> m_cells;
    bool m_remembered = false;
};

} // namespace orvo

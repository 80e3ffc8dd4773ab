#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QTableView;

namespace orvo {

class TDataSet;

// The views that show a data set, so that a change of its field layout
// reaches exactly them. It lives as a child of the data set: the data layer
// itself knows nothing of widgets.
class GridBinding : public QObject
{
    Q_OBJECT
public:
    // The binding of a data set, made on first use.
    static GridBinding &of(TDataSet &dataSet);
    // The binding if the data set has one, else null.
    static GridBinding *find(TDataSet &dataSet);

    // Which of the two decides at first what is hidden: the data set's field
    // list, or the view (its hidden columns become hidden fields).
    enum class HiddenColumns { FromDataSet, KeepViews };

    // Makes the view's columns follow the data set's hidden fields and field
    // order, now, after every opening and on refresh(). The view's model has
    // the data set's fields as its columns (a table grid over model(), or a
    // tree whose model takes its columns from it); labels come through the
    // model's header. A view followed already is left as it is. Once the view
    // has painted, a long list's count follows (TDataSet::countSoon).
    void follow(QAbstractItemView *view, HiddenColumns hidden = HiddenColumns::FromDataSet);
    bool follows(const QAbstractItemView *view) const;
    QList<QAbstractItemView *> views() const;

    void refresh();

protected:
    // A paint of a followed view lets a long list be counted behind it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit GridBinding(TDataSet &dataSet);
    void apply(QAbstractItemView *view) const;
    void adoptHiddenColumns(const QAbstractItemView *view);

    TDataSet &m_dataSet;
    QList<QPointer<QAbstractItemView>> m_views;
};

// Shows the data set in a table grid: the grid takes model(), follows the
// field layout, and its current row and recNo follow each other both ways.
void BindView(TDataSet &dataSet, QTableView *view);

// Applies the data set's hidden fields and order to every view bound to it.
void RefreshBoundViews(TDataSet &dataSet);

} // namespace orvo

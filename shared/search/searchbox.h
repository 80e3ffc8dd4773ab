#pragma once

// The one search box of both main windows: results while typing, grouped by
// kind, each with what matched; Enter or a double click opens the record's
// screen through the navigator.

#include "common/search/searchindex.h"

#include <QLineEdit>
#include <QTimer>

class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;

namespace orvo {
class TMainFrame;
}

namespace orvo::search {

// Where a hit opens: a navigator jump and its argument.
struct HitTarget
{
    QString jump;
    QVariant argument;
};
HitTarget TargetOf(const SearchHit &hit);

class SearchBox : public QLineEdit
{
    Q_OBJECT
public:
    // `kinds`: what this client searches, in the order of the groups.
    SearchBox(TMainFrame &main, const QList<Kind> &kinds, QWidget *parent = nullptr);
    ~SearchBox() override;

    // The kinds offered now: the operator may open their screen and a jump
    // to it is registered.
    QList<Kind> offeredKinds() const;
    // Runs the search at once (the debounce timer calls it).
    void searchNow();
    QTreeWidget *results() const { return m_results; }
    // Opens the hit of the current result row; false when there is none.
    bool openCurrent();

    static constexpr int DebounceMs = 150;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showHits(const QList<SearchHit> &hits);
    void placeResults();
    void moveCurrent(int step);

    TMainFrame &m_main;
    QList<Kind> m_kinds;
    QTimer m_debounce;
    QTreeWidget *m_results;
    QList<SearchHit> m_hits;
    quint64 m_generation = 0;
    bool m_running = false;
};

// The box at the end of `bar`, and Ctrl+F anywhere in the window.
SearchBox *AddSearchBox(TMainFrame &main, QToolBar *bar, const QList<Kind> &kinds);

} // namespace orvo::search

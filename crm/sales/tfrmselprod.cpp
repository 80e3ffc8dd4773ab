/*
 * Builds a frameless product-picking dialog with a product-type tree beside a read-only grid, both
 * working on one product dataset. The dataset first opens on the newest-products statement. Each
 * time the tree emits productsChosen, openProducts reruns the dataset with the tree's statement
 * and parameters. A double click or Enter on the grid copies the current row's name, spec and
 * price into m_chosen and accepts. m_chosen is set nowhere else, so it stays empty after a cancel.
 */
#include "crm/sales/tfrmselprod.h"

#include "common/data/dberror.h"
#include "common/grid/autofit.h"
#include "common/grid/gridbinding.h"
#include "common/ui/messageseam.h"
#include "crm/products/productstore.h"
#include "crm/products/producttypetree.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace orvo::crm {

namespace {

// Fitted on the rows a first look shows, not the whole list.
constexpr int ShownRows = 50;

} // namespace

Tfrmselprod::Tfrmselprod(TdmMain &dm, MessageSeam &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_messages(messages)
    , m_products(dm)
    , m_tree(new ProductTypeTree(dm, messages))
    , m_grid(new QTableView)
{
    setObjectName(QStringLiteral("Tfrmselprod"));
    setWindowTitle(QStringLiteral("销售产品选择"));
    resize(900, 520);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *title = new QLabel(QStringLiteral("销售产品选择"));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    // The dataset is set up and bound to the grid before the openProducts call at the end of the
    // constructor, so the first load already fills the grid.
    SetUpProductList(m_products);
    BindView(m_products, m_grid);
    m_grid->setObjectName(QStringLiteral("dbgrid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter lets eventFilter turn Return and Enter on the grid into the same choice as a
    // double click.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, &Tfrmselprod::dbgridDblClick);
    connect(m_tree, &ProductTypeTree::productsChosen, this, &Tfrmselprod::openProducts);

    auto *split = new QSplitter;
    split->addWidget(m_tree);
    split->addWidget(m_grid);
    // The grid takes any extra width; the 200/700 split matches the 900-pixel starting width.
    split->setStretchFactor(1, 1);
    split->setSizes({200, 700});

    auto *cancel = new QPushButton(QStringLiteral("取  消"));
    cancel->setObjectName(QStringLiteral("btncancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("双击产品即选中")));
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(title);
    inner->addWidget(split, 1);
    inner->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    openProducts(NewestProductsStatement(), {});
}

// The dataset is closed before its statement is swapped, then reopened. A DbError is reported
// through m_messages instead of leaving the slot, and the column fitting is skipped in that case.
void Tfrmselprod::openProducts(const QString &sql, const QVariantList &params)
{
    try {
        m_products.close();
        m_products.setCommandText(sql, params);
        m_products.open();
        AutoFitColumns(m_products, m_grid, GridKind::Enhanced, ShownRows);
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
    }
}

void Tfrmselprod::dbgridDblClick()
{
    // An inactive dataset (for example after a refused open), an empty list or no current cell
    // leaves the dialog open with nothing chosen.
    if (!m_products.active() || m_products.recordCount() == 0 || !m_grid->currentIndex().isValid())
        return;
    // The values come from the dataset's current record, not from the clicked index. A price that
    // Money::fromField cannot read becomes a default Money rather than blocking the choice.
    m_chosen = ChosenProduct{m_products.value(QStringLiteral("prodname")).toString(),
                             m_products.value(QStringLiteral("spec")).toString(),
                             Money::fromField(m_products.value(QStringLiteral("sailprice"))).value_or(Money())};
    accept();
}

bool Tfrmselprod::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the grid are intercepted. Returning true keeps the grid from also
    // handling Return or Enter, and every other event goes to the base class.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            dbgridDblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmselprod::showEvent(QShowEvent *event)
{
    // Centred on the desktop, whatever window asked for it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

} // namespace orvo::crm

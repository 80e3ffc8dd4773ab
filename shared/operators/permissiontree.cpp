/*
 * Implements the permission tree widget. Each node carries its key and a picture number as item
 * data, and the pictures are drawn in code. addNode chooses the picture by depth, and setPicture
 * caches one QIcon per normal/selected pair. The grant state of a permission node is read back
 * from its stored picture number, and markGrants and setGranted change it by swapping that
 * picture. Double click and plain Space both raise toggleRequested, leaving the toggling itself to
 * the owner.
 */
#include "shared/operators/permissiontree.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace orvo {

namespace {

constexpr int PictureSize = 16;

// Coordinates sit on half pixels so the one-pixel antialiased outlines fall on whole pixels inside
// the 16×16 picture. The open state draws a wider, lower drawer than the closed one.
void drawBox(QPainter &painter, bool open)
{
    // A module: a small cabinet, its drawer pulled out when selected.
    painter.setPen(QColor(0x2c, 0x4a, 0x7a));
    painter.setBrush(QColor(0x5b, 0x84, 0xc4));
    painter.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
    painter.setBrush(QColor(0xdc, 0xe8, 0xf7));
    if (open)
        painter.drawRect(QRectF(1.5, 8.5, 13, 4));
    else
        painter.drawRect(QRectF(4.5, 9.5, 7, 2));
    painter.drawLine(QPointF(4.5, 6.5), QPointF(11.5, 6.5));
}

// The back with its tab is drawn first and the front flap on top of it: slanted when open, a plain
// rectangle when closed.
void drawFolder(QPainter &painter, bool open)
{
    painter.setPen(QColor(0x9a, 0x6b, 0x10));
    painter.setBrush(QColor(0xf2, 0xc1, 0x4e));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.0, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(14.5, 5.0);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    painter.drawPath(back);
    painter.setBrush(QColor(0xfb, 0xdc, 0x85));
    if (open) {
        QPainterPath front;
        front.moveTo(3.5, 7.5);
        front.lineTo(15.5, 7.5);
        front.lineTo(13.0, 13.5);
        front.lineTo(1.5, 13.5);
        front.closeSubpath();
        painter.drawPath(front);
    } else {
        painter.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
}

// Granted is a filled circle with a white tick; not granted is a grey circle with a red cross.
void drawMark(QPainter &painter, bool granted)
{
    if (granted) {
        painter.setPen(QColor(0x1d, 0x6b, 0x2a));
        painter.setBrush(QColor(0x3c, 0xa8, 0x4e));
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(4.5, 8.2), QPointF(7.0, 10.7), QPointF(11.5, 5.5)}));
    } else {
        painter.setPen(QColor(0x9a, 0x9a, 0x9a));
        painter.setBrush(QColor(0xee, 0xee, 0xee));
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        painter.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 1.8, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    }
}

} // namespace

// Each call draws a fresh pixmap on a transparent background. Any number other than the four
// module and category pictures gets a mark, which is the ticked one only for GrantedPicture.
QPixmap PermissionTree::pictureOf(int picture)
{
    QPixmap pixmap(PictureSize, PictureSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case ModulePicture:
    case ModuleOpenPicture:
        drawBox(painter, picture == ModuleOpenPicture);
        break;
    case CategoryPicture:
    case CategoryOpenPicture:
        drawFolder(painter, picture == CategoryOpenPicture);
        break;
    default:
        drawMark(painter, picture == GrantedPicture);
        break;
    }
    return pixmap;
}

// NoEditTriggers keeps a double click from opening an editor. The signal carries no node, so the
// owner acts on the current item.
PermissionTree::PermissionTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvwPermission"));
    setColumnCount(1);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setIconSize(QSize(PictureSize, PictureSize));
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit toggleRequested(); });
}

void PermissionTree::setPicture(QTreeWidgetItem *node, int normal, int selected)
{
    // One cache slot per (normal, selected) pair. For a category: 2 × 6 + 3 = 15 of the 36 icons.
    // Each pair is drawn once and then shared by every node that uses it.
    const int slot = normal * PictureCount + selected;
    if (m_icons[slot].isNull()) {
        m_icons[slot].addPixmap(pictureOf(normal), QIcon::Normal);
        m_icons[slot].addPixmap(pictureOf(selected), QIcon::Selected);
    }
    node->setIcon(0, m_icons[slot]);
    // Only the normal number is stored, and that is what picture() and isGranted read back.
    node->setData(0, PictureRole, normal);
}

QTreeWidgetItem *PermissionTree::addNode(QTreeWidgetItem *parent, const QString &text, const QString &key, int level)
{
    // The level is taken as passed, not derived from parent: 0 gives a module, 1 a category,
    // anything else a permission shown not granted until markGrants or setGranted runs.
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    if (level == 0)
        setPicture(node, ModulePicture, ModuleOpenPicture);
    else if (level == 1)
        setPicture(node, CategoryPicture, CategoryOpenPicture);
    else
        setPicture(node, NotGrantedPicture, NotGrantedPicture);
    return node;
}

QList<QTreeWidgetItem *> PermissionTree::nodesInOrder() const
{
    QList<QTreeWidgetItem *> nodes;
    // QTreeWidgetItemIterator walks depth first, parents before their children, and its
    // constructor needs a non-const tree, hence the const_cast; nothing is modified.
    for (QTreeWidgetItemIterator it(const_cast<PermissionTree *>(this)); *it; ++it)
        nodes << *it;
    return nodes;
}

QTreeWidgetItem *PermissionTree::findKey(const QString &wanted) const
{
    // A linear search over every node; if a key repeats across levels, the first in tree order
    // wins, and nullptr means no match.
    for (QTreeWidgetItem *node : nodesInOrder())
        if (key(node) == wanted)
            return node;
    return nullptr;
}

int PermissionTree::level(const QTreeWidgetItem *node)
{
    int depth = 0;
    // Counts ancestors: a top-level module is 0, its category 1, and a permission 2
    // (PermissionLevel).
    for (const QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        ++depth;
    return depth;
}

QString PermissionTree::key(const QTreeWidgetItem *node)
{
    return node->data(0, KeyRole).toString();
}

int PermissionTree::picture(const QTreeWidgetItem *node)
{
    return node->data(0, PictureRole).toInt();
}

bool PermissionTree::isGranted(const QTreeWidgetItem *node)
{
    return picture(node) == GrantedPicture;
}

void PermissionTree::setGranted(QTreeWidgetItem *node, bool granted)
{
    const int picture = granted ? GrantedPicture : NotGrantedPicture;
    setPicture(node, picture, picture);
}

void PermissionTree::markGrants(const QSet<QString> &codes)
{
    // Modules and categories are skipped. Every permission node is reset, so a code missing from
    // the set turns its node back to not granted.
    for (QTreeWidgetItem *node : nodesInOrder())
        if (level(node) == PermissionLevel)
            setGranted(node, codes.contains(key(node)));
}

void PermissionTree::keyPressEvent(QKeyEvent *event)
{
    // Plain Space is consumed after raising toggleRequested, so the base class never sees it;
    // Space with any modifier and all other keys go through.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        emit toggleRequested();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void PermissionTree::mousePressEvent(QMouseEvent *event)
{
    // The pop-up menu works on the node under the mouse.
    if (event->button() == Qt::RightButton)
        if (QTreeWidgetItem *node = itemAt(event->position().toPoint()))
            setCurrentItem(node);
    // The base handler still runs for every button, after any right-click selection; a right click
    // on empty space leaves the current node unchanged.
    QTreeWidget::mousePressEvent(event);
}

} // namespace orvo

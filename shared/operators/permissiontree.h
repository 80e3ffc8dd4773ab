#pragma once

#include <QSet>
#include <QTreeWidget>

namespace orvo {

struct PermissionDefinition;

// The permission tree tvwPermission: modules, their categories and their
// permissions, each node with its key. The picture of a permission node is
// the record of whether the current operator holds it.
class PermissionTree : public QTreeWidget
{
    Q_OBJECT
public:
    // Picture numbers: module and category normal / selected, then granted and not granted.
    enum Picture {
        ModulePicture = 0,
        ModuleOpenPicture,
        CategoryPicture,
        CategoryOpenPicture,
        GrantedPicture,
        NotGrantedPicture,
        PictureCount
    };
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int PictureRole = Qt::UserRole + 1;
    static constexpr int PermissionLevel = 2;

    explicit PermissionTree(QWidget *parent = nullptr);

    // Adds a node as the last child of `parent` (nullptr: top level).
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &text, const QString &key, int level);
    // The first node in tree order whose key is `key`.
    QTreeWidgetItem *findKey(const QString &key) const;
    // Every node, parents before their children.
    QList<QTreeWidgetItem *> nodesInOrder() const;

    static int level(const QTreeWidgetItem *node);
    static QString key(const QTreeWidgetItem *node);
    static int picture(const QTreeWidgetItem *node);
    static bool isGranted(const QTreeWidgetItem *node);
    void setGranted(QTreeWidgetItem *node, bool granted);
    // Every permission node: granted exactly when its key is in `codes`.
    void markGrants(const QSet<QString> &codes);

    // The drawn pictures, by number, in their normal form.
    static QPixmap pictureOf(int picture);

signals:
    // Double click or Space on the selected node.
    void toggleRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setPicture(QTreeWidgetItem *node, int normal, int selected);

    QIcon m_icons[PictureCount * PictureCount]; // drawn on first use
};

} // namespace orvo

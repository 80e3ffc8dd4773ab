#pragma once

#include <QIcon>
#include <QIdentityProxyModel>

namespace orvo::handbook {

// The entry list as its four views show it: the data set's rows, with the
// name's icon chosen by sex (a man, or anybody else) for the icon views.
class LinkmanListModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    // The list's columns: the entry number, then the detail view's columns.
    static constexpr int NameColumn = 1;
    static constexpr int SexColumn = 7;

    explicit LinkmanListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The two pictures, 32 and 16 pixels: 0 for "男", 1 otherwise.
    static QIcon personIcon(int image);

private:
    QIcon m_icons[2];
};

} // namespace orvo::handbook

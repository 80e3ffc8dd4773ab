#pragma once

#include "common/kit/screencontext.h"

#include <QHash>
#include <QWidget>

class QLabel;

namespace orvo {
class TDataSet;
}

namespace orvo::crm {

// The product card "产品详细信息": the current product of the list with its
// picture, following the list's current row while it is shown. The picture is
// decoded in memory; without one the card shows a plain frame.
class Tfrmprodprop : public QWidget
{
    Q_OBJECT
public:
    Tfrmprodprop(const ScreenContext &context, TDataSet &products, QWidget *parent = nullptr);

    // Shows the list's current product.
    void showCurrent();
    bool hasPicture() const { return m_hasPicture; }
    QString shownName() const;

private:
    ScreenContext m_context;
    TDataSet &m_products;
    QLabel *m_name;
    QLabel *m_picture;
    QHash<QString, QLabel *> m_values; // by field name
    bool m_hasPicture = false;
};

} // namespace orvo::crm

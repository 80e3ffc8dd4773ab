/*
 * Shows one product of a shared product dataset in a read-only tool window: a large name, a form
 * of labelled values and a picture read from the productinfo table. The constructor builds the
 * labels once and keys them by column name, and showCurrent fills them from the dataset's current
 * row and loads the picture. While the window is visible it redraws on each currentChanged of the
 * dataset, so the caller only has to call showCurrent when it first shows the card.
 */
#include "crm/products/tfrmprodprop.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/fieldformat.h"
#include "common/ui/messageseam.h"
#include "common/widgets/imagefield.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orvo::crm {

Tfrmprodprop::Tfrmprodprop(const ScreenContext &context, TDataSet &products, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_context(context)
    , m_products(products)
    , m_name(new QLabel(this))
    , m_picture(new QLabel(this))
{
    setObjectName(QStringLiteral("Tfrmprodprop"));
    setWindowTitle(QStringLiteral("产品详细信息"));
    // The window deletes itself on close, and Tfrmprodman holds it through a QPointer, which then
    // turns null.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont large = m_name->font();
    large.setPointSize(large.pointSize() * 2);
    large.setBold(true);
    m_name->setFont(large);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setFixedSize(240, 240);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);

    auto *values = new QFormLayout;
    // Each pair is a dataset column and its caption; the form shows them in this order, while
    // m_values only maps each column to its label.
    const QList<std::pair<const char *, const char *>> fields{
        {"typename", "产品分类"},  {"unit", "单位"},          {"sailprice", "零售价"},  {"batchprice", "批发价"},
        {"coatprice", "成本价"},  {"performence", "性能"},    {"factory", "生产厂家"}, {"agneter1", "代理商 1"},
        {"agneter2", "代理商 2"}, {"agneter3", "代理商 3"},  {"bz", "备注信息"}};
    for (const auto &[field, caption] : fields) {
        auto *value = new QLabel(this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values->addRow(QString::fromUtf8(caption), value);
        m_values.insert(QString::fromLatin1(field), value);
    }
    auto *body = new QHBoxLayout;
    body->addLayout(values, 1);
    body->addWidget(m_picture);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addLayout(body);
    layout->addWidget(close, 0, Qt::AlignRight);
    // A hidden card ignores row changes, so when it is shown again it is brought up to date by a
    // call to showCurrent, not by this signal.
    connect(&m_products, &TDataSet::currentChanged, this, [this] {
        if (isVisible())
            showCurrent();
    });
    resize(620, 380);
    if (const QScreen *desktop = QGuiApplication::primaryScreen())
        move(desktop->availableGeometry().center() - rect().center());
}

QString Tfrmprodprop::shownName() const
{
    return m_name->text();
}

void Tfrmprodprop::showCurrent()
{
    // With no open dataset or no current row the card keeps whatever it showed before.
    if (!m_products.active() || m_products.recNo() < 0)
        return;
    m_name->setText(m_products.value(QStringLiteral("prodname")).toString());
    for (auto value = m_values.begin(); value != m_values.end(); ++value) {
        const int index = m_products.fieldIndex(value.key());
        // A column missing from the dataset falls back to plain text instead of failing.
        const FieldFormat format = index >= 0 ? m_products.fields().at(index).format : FieldFormat::Plain;
        value.value()->setText(FieldDisplayText(m_products.value(value.key()), format));
    }
    QPixmap picture;
    try {
        picture = PixmapFromBytes(ReadImage(
            m_context.dm, {QStringLiteral("productinfo"), QStringLiteral("idnum"), QStringLiteral("img")},
            m_products.value(QStringLiteral("idnum"))));
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
    m_hasPicture = !picture.isNull();
    if (m_hasPicture)
        m_picture->setPixmap(picture.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_picture->setText(QStringLiteral("没有图片"));
}

} // namespace orvo::crm

#include "common/widgets/dialogchrome.h"

#include <QDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int StripHeight = 46;
const QColor PanelColor(0xee, 0xf3, 0xf9);
const QColor FrameColor(0x2f, 0x5f, 0x96);

// A head and shoulders: the operator the dialog is about.
void paintBadge(QPainter &painter, const QPointF &centre)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawEllipse(centre, 16, 16);
    painter.setBrush(QColor(0xff, 0xff, 0xff, 230));
    painter.drawEllipse(centre + QPointF(0, -5), 5.5, 5.5);
    painter.drawPie(QRectF(centre.x() - 10, centre.y() + 2, 20, 16), 0, 180 * 16);
}

} // namespace

TitleStrip::TitleStrip(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setFixedHeight(StripHeight);
    setCursor(Qt::SizeAllCursor);
}

void TitleStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient sky(rect().topLeft(), rect().topRight());
    sky.setColorAt(0.0, QColor(0x12, 0x3f, 0x74));
    sky.setColorAt(0.65, QColor(0x2d, 0x6c, 0xb0));
    sky.setColorAt(1.0, QColor(0x7f, 0xb4, 0xe6));
    painter.fillRect(rect(), sky);
    painter.fillRect(QRect(0, height() - 2, width(), 2), QColor(0xf2, 0xb6, 0x3c));

    paintBadge(painter, QPointF(28, height() / 2.0 - 1));

    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect().adjusted(56, 0, -8, -2), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

void TitleStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_grabOffset = event->globalPosition().toPoint() - window()->pos();
    event->accept();
}

void TitleStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    window()->move(event->globalPosition().toPoint() - m_grabOffset);
    event->accept();
}

void TitleStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void LayOutBorderlessDialog(QDialog &dialog, const QString &title, const QList<LabelledField> &fields,
                            const std::function<void()> &ok)
{
    auto *form = new QFormLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(7);
    for (const LabelledField &field : fields)
        form->addRow(field.label, field.field);

    auto *okButton = new QPushButton(QStringLiteral("确定"), &dialog);
    auto *closeButton = new QPushButton(QStringLiteral("关闭"), &dialog);
    // Each button presses itself on Enter, so a keyboard user can log in.
    okButton->setAutoDefault(true);
    closeButton->setAutoDefault(true);
    QObject::connect(okButton, &QPushButton::clicked, &dialog, [ok] { ok(); });
    QObject::connect(closeButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(closeButton);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(28, 10, 28, 12);
    body->setSpacing(8);
    body->addLayout(form);
    body->addStretch();
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(new TitleStrip(title, &dialog));
    layout->addLayout(body);
    CenterOnScreen(dialog);
}

void CenterOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window.adjustSize();
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void PaintBorderlessPanel(QWidget &dialog)
{
    QPainter painter(&dialog);
    painter.fillRect(dialog.rect(), PanelColor);
    painter.setPen(FrameColor);
    painter.drawRect(dialog.rect().adjusted(0, 0, -1, -1));
}

namespace {

class BorderlessPanel : public QObject
{
public:
    explicit BorderlessPanel(QWidget &window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window)
            return false;
        // Without a window frame the edge is drawn here.
        if (event->type() == QEvent::Paint)
            PaintBorderlessPanel(m_window);
        if (event->type() == QEvent::Show && !m_centred) {
            m_centred = true;
            CenterOnScreen(m_window);
        }
        return false;
    }

private:
    QWidget &m_window;
    bool m_centred = false;
};

} // namespace

void MakeBorderlessPanel(QWidget &window)
{
    new BorderlessPanel(window);
}

bool EnterMovesFocus(const QDialog &dialog, const QKeyEvent *event, bool onlyFromTextFields)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    return !onlyFromTextFields || qobject_cast<QLineEdit *>(dialog.focusWidget()) != nullptr;
}

} // namespace orvo

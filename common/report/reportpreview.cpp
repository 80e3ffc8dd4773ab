/*
 * Shows a report in a scrollable preview and sends it to a printer or a PDF file. ReportPageView
 * paints each visible page into an image at the current zoom and keeps those images keyed by page
 * number. It drops images far from the view, and a zoom change clears them. TfrmReportPreview owns
 * the ReportDocument and builds the toolbar around the view. While the page count is unknown, it
 * counts pages on a zero-interval timer and tells the view after each step, so the scroll range
 * grows.
 */
#include "common/report/reportpreview.h"

#include "common/data/dberror.h"
#include "common/frame/commandicons.h"
#include "common/report/reportrenderer.h"
#include "common/ui/filechooser.h"
#include "common/ui/messageseam.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Each zoom click multiplies or divides by this, so two clicks in from 1 give 1.5625.
constexpr double ZoomStep = 1.25;
constexpr int PageGap = 12;    // pixels around and between the pages
constexpr int PagesKept = 1;   // drawn pages kept above and below the view
constexpr double MinZoom = 0.1;
constexpr double MaxZoom = 4; // a drawn A4 page is some 30 MB there
constexpr int CountStep = 500; // rows measured between two turns of the event loop

// Example: "a/b: c" becomes "a_b_ c.pdf", and a blank title gives "报表.pdf". Path separators, the
// other listed reserved characters and control characters all become underscores.
QString pdfFileName(const QString &title)
{
    QString name = title.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    return (name.isEmpty() ? QStringLiteral("报表") : name) + QStringLiteral(".pdf");
}

} // namespace

ReportPageView::ReportPageView(const ReportDocument &report, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_report(report)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // Always there, so that fitting to the width does not show and hide it in turn.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

int ReportPageView::pageCount() const
{
    return m_report.pageCount();
}

QSizeF ReportPageView::pageSize() const
{
    // Points times zoom give logical pixels. The full paper, margins included, is measured.
    return m_report.pageLayout().fullRect(QPageLayout::Point).size() * m_zoom;
}

void ReportPageView::zoomIn(double factor)
{
    // Leaving fit-to-width mode stops resizeEvent from refitting and undoing the chosen zoom.
    m_fitToWidth = false;
    setZoom(m_zoom * factor);
}

void ReportPageView::zoomOut(double factor)
{
    m_fitToWidth = false;
    setZoom(m_zoom / factor);
}

void ReportPageView::setZoom(double zoom)
{
    zoom = qBound(MinZoom, zoom, MaxZoom);
    // After clamping to MinZoom..MaxZoom, an unchanged zoom returns early and keeps the drawn
    // pages.
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // Keep the same part of the report in view; the top stays the top, so a
    // report opens with its title, however the first fit changes the zoom.
    const bool atTop = verticalScrollBar()->value() == 0;
    const double height = pageSize().height() + PageGap;
    // position is the view's centre counted in pages. Example: an 842-high page at zoom 1 gives a
    // step of 854, and scrolled to 854 with a 600-high viewport, position is 1154 / 854 ≈ 1.351.
    // At zoom 2 (step 1696) the new value is about 1.351 × 1696 − 300 ≈ 1991.
    const double position = (verticalScrollBar()->value() + viewport()->height() / 2.0) / height;
    m_zoom = zoom;
    // Images drawn at the old zoom no longer fit and are drawn again on demand.
    m_pages.clear();
    updateScrollBars();
    verticalScrollBar()->setValue(
        atTop ? 0 : int(position * (pageSize().height() + PageGap) - viewport()->height() / 2.0));
    viewport()->update();
}

void ReportPageView::fitToWidth()
{
    const double paper = m_report.pageLayout().fullRect(QPageLayout::Point).width();
    // Example: a 595-point-wide paper in a 619-pixel viewport gives (619 − 24) / 595 = 1.0.
    setZoom((viewport()->width() - 2 * PageGap) / paper);
}

void ReportPageView::pagesCounted()
{
    if (m_report.pageCountKnown())
        m_pages.clear();
    updateScrollBars();
    viewport()->update();
}

void ReportPageView::updateScrollBars()
{
    const QSizeF page = pageSize();
    // The content is every page plus a gap after each, and one gap before the first. Three
    // 842-high pages give 3 × 854 + 12 = 2574, so a 600-high viewport scrolls from 0 to 1974.
    const int height = int(pageCount() * (page.height() + PageGap)) + PageGap;
    const int width = int(page.width()) + 2 * PageGap;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, height - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, qMax(0, width - viewport()->width()));
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_fitToWidth)
        fitToWidth();
    updateScrollBars();
}

QImage ReportPageView::pageImage(int page)
{
    // Keys are 1-based page numbers, as paintEvent passes them.
    if (const auto it = m_pages.constFind(page); it != m_pages.constEnd())
        return it.value();
    const qreal ratio = devicePixelRatioF();
    // The image has the page's size in device pixels and carries the ratio, so it is drawn at
    // logical size and stays sharp on high-density screens.
    QImage image((pageSize() * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    // After the first failure, later pages stay blank white and no further paintFailed is emitted;
    // the blank image is still cached.
    if (!m_failed) {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.scale(m_zoom, m_zoom);
        painter.translate(m_report.pageLayout().paintRect(QPageLayout::Point).topLeft());
        try {
            m_report.paintPage(painter, page);
        } catch (const ReportError &error) {
            m_failed = true;
            emit paintFailed(error.message());
        } catch (const DbError &error) {
            m_failed = true;
            emit paintFailed(error.serverText());
        }
    }
    m_pages.insert(page, image);
    return image;
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QSizeF page = pageSize();
    const double step = page.height() + PageGap;
    const int top = verticalScrollBar()->value();
    const double left = qMax(double(PageGap), (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    // Division truncates, and qMax keeps the index at 0 while top is within the leading gap.
    // Example: top 2000 and step 854 give index 2, drawn at y = 12 + 1708 − 2000 = −280, partly
    // above the view.
    const int first = qMax(0, int((top - PageGap) / step));
    int last = first;
    for (int index = first; index < pageCount(); ++index) {
        const double y = PageGap + index * step - top;
        // Pages run downward, so the first one starting below the viewport ends the loop.
        if (y >= viewport()->height())
            break;
        painter.drawImage(QPointF(left, y), pageImage(index + 1));
        last = index;
    }
    // Images more than PagesKept pages outside the drawn range are dropped; with indexes 2 and 3
    // drawn, indexes 1 to 4 stay.
    m_pages.removeIf([&](const auto &entry) {
        return entry.key() - 1 < first - PagesKept || entry.key() - 1 > last + PagesKept;
    });
}

TfrmReportPreview::TfrmReportPreview(std::unique_ptr<ReportDocument> report, MessageSeam &messages, QWidget *parent)
    : QDialog(parent)
    , m_report(std::move(report))
    , m_messages(messages)
{
    setWindowTitle(m_report->title().isEmpty() ? QStringLiteral("打印预览")
                                               : QStringLiteral("打印预览 - %1").arg(m_report->title()));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto command = [bar](const QString &caption) {
        return bar->addAction(CommandIcon(caption), caption);
    };
    m_actZoomIn = command(QStringLiteral("放大"));
    m_actZoomOut = command(QStringLiteral("缩小"));
    bar->addSeparator();
    m_actPrint = command(QStringLiteral("打印"));
    m_actSavePdf = command(QStringLiteral("保存为PDF"));
    bar->addSeparator();
    m_actClose = command(QStringLiteral("关闭"));
    bar->addSeparator();
    m_lblPage = new QLabel(bar);
    m_lblPage->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_lblPage);

    m_preview = new ReportPageView(*m_report, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);

    // Queued: the box is not shown from inside a paint event.
    connect(m_preview, &ReportPageView::paintFailed, this, [this](const QString &message) {
        m_messages.ShowError(message);
    }, Qt::QueuedConnection);
    connect(m_actZoomIn, &QAction::triggered, m_preview, [this] { m_preview->zoomIn(ZoomStep); });
    connect(m_actZoomOut, &QAction::triggered, m_preview, [this] { m_preview->zoomOut(ZoomStep); });
    connect(m_actPrint, &QAction::triggered, this, &TfrmReportPreview::btnPrintClick);
    connect(m_actSavePdf, &QAction::triggered, this, &TfrmReportPreview::btnSavePdfClick);
    connect(m_actClose, &QAction::triggered, this, &QDialog::reject);

    // The first page is shown at once; the rest are counted while the
    // window is open, a step at a time.
    m_pageCounter = new QTimer(this);
    connect(m_pageCounter, &QTimer::timeout, this, &TfrmReportPreview::countPages);
    // A zero-interval timer fires whenever the event loop is idle, so counting runs between user
    // events instead of blocking the window.
    if (!m_report->pageCountKnown())
        m_pageCounter->start(0);

    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1280, 800);
    // Ninety percent of the available screen, capped at 1000 × 760; with no screen, a 1280 × 800
    // area is assumed.
    resize(qMin(1000, available.width() * 9 / 10), qMin(760, available.height() * 9 / 10));
    showPageNumber();
}

// m_report is a member, destroyed before the QWidget base deletes the children. Without this
// delete, the view would outlive the report it refers to.
TfrmReportPreview::~TfrmReportPreview()
{
    // The page view draws the report; it goes first.
    delete m_preview;
}

void TfrmReportPreview::countPages()
{
    try {
        // Each tick measures up to CountStep rows; a true result ends counting and shows the
        // total.
        if (m_report->countPages(CountStep)) {
            m_pageCounter->stop();
            showPageNumber();
        }
    } catch (const DbError &error) {
        // A database error stops counting for good. The view is still told below, so it shows the
        // pages known so far.
        m_pageCounter->stop();
        m_messages.ShowError(error.serverText());
    }
    m_preview->pagesCounted();
}

void TfrmReportPreview::showPageNumber()
{
    // The label stays empty while the count is still growing.
    m_lblPage->setText(m_report->pageCountKnown() ? QStringLiteral("共 %1 页").arg(m_report->pageCount()) : QString());
}

void TfrmReportPreview::btnPrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_report->pageLayout());
    printer.setDocName(m_report->title());
    QPrintDialog dialog(&printer, this);
    // Printing to a file would browse with Qt's own file dialog, which reads
    // files to learn their types; "保存为PDF" is the safe way to a file.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (m_messages.ExecDialog(dialog) != QDialog::Accepted)
        return;
    try {
        m_report->print(printer);
    } catch (const ReportError &error) {
        m_messages.ShowError(error.message());
    } catch (const DbError &error) {
        m_messages.ShowError(error.serverText());
    }
}

void TfrmReportPreview::btnSavePdfClick()
{
    FileChoice choice;
    choice.kind = FileChoice::Kind::SaveFile;
    choice.caption = QStringLiteral("保存为PDF");
    choice.folder = QDir::homePath();
    choice.fileName = pdfFileName(m_report->title());
    choice.filters = QStringLiteral("PDF 文件 (*.pdf)");
    choice.defaultSuffix = QStringLiteral("pdf");
    const QString file = ChooseFile(m_messages, this, choice);
    // An empty path means the choice was cancelled.
    if (file.isEmpty())
        return;
    try {
        m_report->writePdf(file);
    } catch (const ReportError &error) {
        m_messages.ShowError(error.message());
    } catch (const DbError &error) {
        m_messages.ShowError(error.serverText());
    }
}

} // namespace orvo

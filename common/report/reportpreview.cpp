#include "common/report/reportpreview.h"

#include "common/frame/commandicons.h"
#include "common/report/reportrenderer.h"
#include "common/ui/messageseam.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr double ZoomStep = 1.25;

QString pdfFileName(const QString &title)
{
    QString name = title.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    return (name.isEmpty() ? QStringLiteral("报表") : name) + QStringLiteral(".pdf");
}

} // namespace

TfrmReportPreview::TfrmReportPreview(std::unique_ptr<ReportDocument> report, MessageSeam &messages, QWidget *parent)
    : QDialog(parent)
    , m_report(std::move(report))
    , m_messages(messages)
    , m_previewPrinter(std::make_unique<QPrinter>(QPrinter::ScreenResolution))
{
    setWindowTitle(m_report->title().isEmpty() ? QStringLiteral("打印预览")
                                               : QStringLiteral("打印预览 - %1").arg(m_report->title()));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    // The preview draws on a PDF printer so that it needs no printer driver.
    m_previewPrinter->setOutputFormat(QPrinter::PdfFormat);
    m_previewPrinter->setPageLayout(m_report->pageLayout());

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

    m_preview = new QPrintPreviewWidget(m_previewPrinter.get(), this);
    m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);

    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &TfrmReportPreview::paintPages);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &TfrmReportPreview::showPageNumber);
    connect(m_actZoomIn, &QAction::triggered, m_preview, [this] { m_preview->zoomIn(ZoomStep); });
    connect(m_actZoomOut, &QAction::triggered, m_preview, [this] { m_preview->zoomOut(ZoomStep); });
    connect(m_actPrint, &QAction::triggered, this, &TfrmReportPreview::btnPrintClick);
    connect(m_actSavePdf, &QAction::triggered, this, &TfrmReportPreview::btnSavePdfClick);
    connect(m_actClose, &QAction::triggered, this, &QDialog::reject);

    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1280, 800);
    resize(qMin(1000, available.width() * 9 / 10), qMin(760, available.height() * 9 / 10));
    showPageNumber();
}

TfrmReportPreview::~TfrmReportPreview()
{
    // The preview widget draws on the printer; it goes first.
    delete m_preview;
}

void TfrmReportPreview::paintPages(QPrinter *printer)
{
    try {
        m_report->print(*printer);
    } catch (const ReportError &error) {
        m_messages.ShowError(error.message());
    }
}

void TfrmReportPreview::showPageNumber()
{
    m_lblPage->setText(QStringLiteral("共 %1 页").arg(m_report->pageCount()));
}

void TfrmReportPreview::btnPrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_report->pageLayout());
    printer.setDocName(m_report->title());
    QPrintDialog dialog(&printer, this);
    if (m_messages.ExecDialog(dialog) != QDialog::Accepted)
        return;
    try {
        m_report->print(printer);
    } catch (const ReportError &error) {
        m_messages.ShowError(error.message());
    }
}

void TfrmReportPreview::btnSavePdfClick()
{
    QFileDialog dialog(this, QStringLiteral("保存为PDF"), QDir::home().filePath(pdfFileName(m_report->title())),
                       QStringLiteral("PDF 文件 (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (m_messages.ExecDialog(dialog) != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    try {
        m_report->writePdf(files.first());
    } catch (const ReportError &error) {
        m_messages.ShowError(error.message());
    }
}

} // namespace orvo

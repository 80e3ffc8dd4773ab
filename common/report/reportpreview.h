#pragma once

#include <QDialog>

#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;

namespace orvo {

class MessageSeam;
class ReportDocument;

// The preview of a filled report: zoom, print, save as PDF and close. The
// printer dialog and the file chooser go through the message seam.
class TfrmReportPreview : public QDialog
{
    Q_OBJECT
public:
    TfrmReportPreview(std::unique_ptr<ReportDocument> report, MessageSeam &messages, QWidget *parent = nullptr);
    ~TfrmReportPreview() override;

    const ReportDocument &report() const { return *m_report; }
    QPrintPreviewWidget *preview() const { return m_preview; }
    QAction *actZoomIn() const { return m_actZoomIn; }
    QAction *actZoomOut() const { return m_actZoomOut; }
    QAction *actPrint() const { return m_actPrint; }
    QAction *actSavePdf() const { return m_actSavePdf; }
    QAction *actClose() const { return m_actClose; }

public slots:
    void btnPrintClick();
    void btnSavePdfClick();

private:
    void paintPages(QPrinter *printer);
    void showPageNumber();

    std::unique_ptr<ReportDocument> m_report;
    MessageSeam &m_messages;
    std::unique_ptr<QPrinter> m_previewPrinter;
    QPrintPreviewWidget *m_preview;
    QLabel *m_lblPage;
    QAction *m_actZoomIn;
    QAction *m_actZoomOut;
    QAction *m_actPrint;
    QAction *m_actSavePdf;
    QAction *m_actClose;
};

} // namespace orvo

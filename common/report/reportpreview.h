#pragma once

#include <QAbstractScrollArea>
#include <QDialog>
#include <QHash>
#include <QImage>

#include <memory>

class QAction;
class QLabel;
class QTimer;

namespace orvo {

class MessageSeam;
class ReportDocument;

// The pages of a report one below the other. A page is drawn when it comes
// into view and only the pages around the view are kept, so a long report
// opens at once and holds little memory.
class ReportPageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit ReportPageView(const ReportDocument &report, QWidget *parent = nullptr);

    int pageCount() const;
    // Pixels per point; fitted to the width until zoomed.
    double zoom() const { return m_zoom; }
    void zoomIn(double factor);
    void zoomOut(double factor);
    // More pages were found. Once all are, the pages drawn before (whose
    // footers could not show the page count yet) are drawn again.
    void pagesCounted();

signals:
    // A page could not be drawn (the rows could not be read); said once.
    void paintFailed(const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSizeF pageSize() const; // pixels
    void setZoom(double zoom);
    void fitToWidth();
    void updateScrollBars();
    QImage pageImage(int page);

    const ReportDocument &m_report;
    double m_zoom = 1;
    bool m_fitToWidth = true;
    bool m_failed = false;
    QHash<int, QImage> m_pages; // drawn pages by number, around the view
};

// The preview of a filled report: zoom, print, save as PDF and close. The
// printer dialog and the file chooser go through the message seam.
class TfrmReportPreview : public QDialog
{
    Q_OBJECT
public:
    TfrmReportPreview(std::unique_ptr<ReportDocument> report, MessageSeam &messages, QWidget *parent = nullptr);
    ~TfrmReportPreview() override;

    const ReportDocument &report() const { return *m_report; }
    ReportPageView *preview() const { return m_preview; }
    QAction *actZoomIn() const { return m_actZoomIn; }
    QAction *actZoomOut() const { return m_actZoomOut; }
    QAction *actPrint() const { return m_actPrint; }
    QAction *actSavePdf() const { return m_actSavePdf; }
    QAction *actClose() const { return m_actClose; }

public slots:
    void btnPrintClick();
    void btnSavePdfClick();

private:
    void countPages();
    void showPageNumber();

    std::unique_ptr<ReportDocument> m_report;
    MessageSeam &m_messages;
    ReportPageView *m_preview;
    QLabel *m_lblPage;
    QTimer *m_pageCounter;
    QAction *m_actZoomIn;
    QAction *m_actZoomOut;
    QAction *m_actPrint;
    QAction *m_actSavePdf;
    QAction *m_actClose;
};

} // namespace orvo

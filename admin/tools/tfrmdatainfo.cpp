/*
 * Dialog that reads StorageFigures every ten seconds while the auto box is ticked and draws them
 * as three coloured bars in a ChartPanel. Each tmrQueryTimer tick calls ReadStorageFigures,
 * reports a DbError once per run of failures through m_failing, and passes good figures to
 * drawFigures. drawFigures stores them in m_bars, picks one axis unit for all bars and builds a
 * stacked chart.
 */
#include "admin/tools/tfrmdatainfo.h"

#include "common/data/dberror.h"
#include "common/ui/messageseam.h"

#include "common/charts/chartpanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvo::admin {

namespace {

constexpr int QueryIntervalMs = 10000;

// One colour per bar, indexed in the order that drawFigures builds m_bars.
const QColor BarColours[] = {QColor(0x2e, 0x7d, 0xd2), QColor(0x43, 0xa0, 0x47), QColor(0xef, 0x6c, 0x00)};

// The axis unit that keeps the largest figure between 1 and 1024.
std::pair<double, QString> axisUnit(qint64 largest)
{
    static const char *const units[] = {"字节", "KB", "MB", "GB", "TB"};
    double scale = 1;
    int unit = 0;
    // Scales by 1024 until the largest figure is under 1024, stopping at TB. For example,
    // 5,000,000 bytes goes to 4,882.8 KB and then to 4.77 MB, so the unit is MB with a scale of
    // 1,048,576; a largest figure of 0 stays in bytes.
    while (double(largest) / scale >= 1024 && unit < 4) {
        scale *= 1024;
        ++unit;
    }
    return {scale, QString::fromUtf8(units[unit])};
}

} // namespace

Tfrmdatainfo::Tfrmdatainfo(TdmMain &dm, MessageSeam &messages, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_view(new ChartPanel(this))
    , m_chkAuto(new QCheckBox(QStringLiteral("自动查询"), this))
    , m_note(new QLabel(this))
    , m_tmrQuery(new QTimer(this))
{
    setObjectName(QStringLiteral("Tfrmdatainfo"));
    setWindowTitle(QStringLiteral("数据库存储情况"));
    m_view->setMinimumSize(560, 380);
    m_note->setObjectName(QStringLiteral("lblNote"));
    m_note->setWordWrap(true);
    m_note->hide();

    m_chkAuto->setObjectName(QStringLiteral("chkAuto"));
    auto *close = new QPushButton(QStringLiteral("关闭窗口"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_chkAuto);
    bottom->addStretch();
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addWidget(m_note);
    layout->addLayout(bottom);
    // The dialog takes the fixed size of its contents, so showing or hiding the note resizes it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_tmrQuery->setInterval(QueryIntervalMs);
    connect(m_tmrQuery, &QTimer::timeout, this, &Tfrmdatainfo::tmrQueryTimer);
    connect(m_chkAuto, &QCheckBox::toggled, this, [this](bool ticked) {
        if (ticked)
            m_tmrQuery->start();
        else
            m_tmrQuery->stop();
    });
    // Ticking the box after the connect above starts the timer through the lambda; the first
    // reading comes only at the first ten-second timeout.
    m_chkAuto->setChecked(true);
}

void Tfrmdatainfo::tmrQueryTimer()
{
    StorageFigures figures;
    try {
        figures = ReadStorageFigures(m_dm);
    } catch (const DbError &error) {
        // Told once while the failure lasts; the next tick tries again. Marked
        // before the box, which lets further ticks run while it is open.
        if (m_failing)
            return;
        m_failing = true;
        ReportRefusal(m_messages, error);
        return;
    }
    m_failing = false;
    drawFigures(figures);
}

void Tfrmdatainfo::drawFigures(const StorageFigures &figures)
{
    m_bars = {{QStringLiteral("压缩文件总量"), figures.files},
              {QStringLiteral("数据库长度"), figures.database},
              {QStringLiteral("日志长度"), figures.log}};
    m_note->setVisible(!figures.logKnown);
    // The note is shown only when the server would not give the log size, which is then drawn as
    // 0.
    m_note->setText(QStringLiteral("日志长度为0：服务器不允许读取它的预写日志。"));

    qint64 largest = 0;
    for (const auto &bar : std::as_const(m_bars))
        largest = std::max(largest, bar.second);
    // One scale for all three bars keeps them comparable on the single value axis.
    const auto [scale, unit] = axisUnit(largest);

    // One series per bar, each with its value in its own category only, so
    // that every bar has its own colour in the one stacked chart.
    ChartData data;
    data.kind = ChartData::Kind::StackedBars;
    data.title = QStringLiteral("数据库存储情况");
    data.legend = false;
    data.valueTitle = QStringLiteral("数据库存储情况（%1）").arg(unit);
    data.labelFormat = QStringLiteral("%.1f");
    for (int i = 0; i < m_bars.size(); ++i) {
        data.categories << QStringLiteral("%1<br>%2").arg(m_bars.at(i).first, ReadableBytes(m_bars.at(i).second));
        ChartSeries series{m_bars.at(i).first, {}, BarColours[i]};
        for (int j = 0; j < m_bars.size(); ++j)
            series.values << (i == j ? double(m_bars.at(i).second) / scale : 0.0);
        data.series << series;
    }
    m_view->draw(data);
}

} // namespace orvo::admin

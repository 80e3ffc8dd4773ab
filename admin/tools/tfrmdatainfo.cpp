#include "admin/tools/tfrmdatainfo.h"

#include "common/data/dberror.h"
#include "common/ui/messageseam.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvo::admin {

namespace {

constexpr int QueryIntervalMs = 10000;

const QColor BarColours[] = {QColor(0x2e, 0x7d, 0xd2), QColor(0x43, 0xa0, 0x47), QColor(0xef, 0x6c, 0x00)};

QBrush gradient(const QColor &colour)
{
    QLinearGradient fill(0, 0, 1, 0);
    fill.setCoordinateMode(QGradient::ObjectBoundingMode);
    fill.setColorAt(0, colour.lighter(150));
    fill.setColorAt(1, colour.darker(120));
    return fill;
}

// The axis unit that keeps the largest figure between 1 and 1024.
std::pair<double, QString> axisUnit(qint64 largest)
{
    static const char *const units[] = {"字节", "KB", "MB", "GB", "TB"};
    double scale = 1;
    int unit = 0;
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
    , m_chart(new QChart)
    , m_view(new QChartView(m_chart, this))
    , m_chkAuto(new QCheckBox(QStringLiteral("自动查询"), this))
    , m_note(new QLabel(this))
    , m_tmrQuery(new QTimer(this))
{
    setObjectName(QStringLiteral("Tfrmdatainfo"));
    setWindowTitle(QStringLiteral("数据库存储情况"));
    m_chart->setTitle(QStringLiteral("数据库存储情况"));
    m_chart->legend()->hide();
    m_view->setRenderHint(QPainter::Antialiasing);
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
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_tmrQuery->setInterval(QueryIntervalMs);
    connect(m_tmrQuery, &QTimer::timeout, this, &Tfrmdatainfo::tmrQueryTimer);
    connect(m_chkAuto, &QCheckBox::toggled, this, [this](bool ticked) {
        if (ticked)
            m_tmrQuery->start();
        else
            m_tmrQuery->stop();
    });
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
    m_note->setText(QStringLiteral("日志长度为0：服务器不允许读取它的预写日志。"));

    m_chart->removeAllSeries();
    for (QAbstractAxis *axis : m_chart->axes())
        m_chart->removeAxis(axis);

    qint64 largest = 0;
    for (const auto &bar : std::as_const(m_bars))
        largest = std::max(largest, bar.second);
    const auto [scale, unit] = axisUnit(largest);

    // One bar set per bar, each with its value in its own category only, so
    // that every bar has its own colour in the one stacked series.
    auto *series = new QStackedBarSeries;
    QStringList categories;
    for (int i = 0; i < m_bars.size(); ++i) {
        categories << QStringLiteral("%1<br>%2").arg(m_bars.at(i).first, ReadableBytes(m_bars.at(i).second));
        auto *set = new QBarSet(m_bars.at(i).first);
        for (int j = 0; j < m_bars.size(); ++j)
            *set << (i == j ? double(m_bars.at(i).second) / scale : 0.0);
        set->setBrush(gradient(BarColours[i]));
        set->setPen(QPen(BarColours[i].darker(140)));
        series->append(set);
    }
    m_chart->addSeries(series);

    auto *categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    m_chart->addAxis(categoryAxis, Qt::AlignBottom);
    series->attachAxis(categoryAxis);
    auto *valueAxis = new QValueAxis;
    valueAxis->setTitleText(QStringLiteral("数据库存储情况（%1）").arg(unit));
    valueAxis->setLabelFormat(QStringLiteral("%.1f"));
    valueAxis->setMin(0);
    valueAxis->setMax(std::max(1.0, std::ceil(double(largest) / scale * 1.1)));
    m_chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);
}

} // namespace orvo::admin

/*
 * Draws the history log as three stacked charts, refilled from scratch on each draw. Draw hands
 * the records to FillPanel once per panel; it thins them, makes a line for each channel present
 * and only then builds the axes, since the value range is read back from the lines. The offscreen
 * picture takes the same path through a temporary widget.
 */
#include "ui/qt/history_graph_view.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QPointF>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <string>

namespace kelvora {

namespace {

// A line holds at most this many points: a long log is thinned evenly, which at the
// panels' width still shows every trend.
constexpr size_t kMostPoints = 2000;
// Both ends count as ticks, so seven cut the axis into six equal parts: a log of six hours gets a
// tick each hour.
constexpr int kTimeTicks = 7;

// A panel's channels: the first and how many.
struct Panel {
    int first, count;
};

// The record's local time as the axis counts it (milliseconds of the local clock).
qreal AxisTime(const HistoryRecord& r) {
    const HistoryTime& t = r.time;
    const QDateTime time(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second),
                         Qt::LocalTime);
    return static_cast<qreal>(time.toMSecsSinceEpoch());
}

QString PanelTitle(int panel, char unit) {
    if (panel == 0)
        return QStringLiteral("Voltage/V");
    if (panel == 1)
        return QStringLiteral("Temperature/\u00B0") + QChar(QLatin1Char(unit));
    return QStringLiteral("Fan/RPM");
}

// A step of 0 would never end the loop, so the caller passes at least 1; the chart the line is
// added to owns it.
QLineSeries* ChannelLine(const HistoryLogData& data, int channel, size_t step) {
    auto* line = new QLineSeries();
    line->setName(QString::fromStdString(data.labels[static_cast<size_t>(channel)]));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(data.records.size() / step + 1));
    for (size_t i = 0; i < data.records.size(); i += step) {
        const HistoryRecord& r = data.records[i];
        points.append(QPointF(AxisTime(r), r.value[static_cast<size_t>(channel)]));
    }
    // The last record is added when the step jumps over it, so the line reaches the end of the
    // time axis. With 4500 records the step is 3: the loop takes 0 to 4497, and 4499 follows as
    // point 1501.
    if (!data.records.empty() && (data.records.size() - 1) % step != 0) {
        const HistoryRecord& r = data.records.back();
        points.append(QPointF(AxisTime(r), r.value[static_cast<size_t>(channel)]));
    }
    line->replace(points);
    return line;
}

// The time axis: dates and times, the whole span of the log (an hour around a single
// record).
QDateTimeAxis* TimeAxis(const HistoryLogData& data) {
    auto* axis = new QDateTimeAxis();
    axis->setTickCount(kTimeTicks);
    qreal first = 0;
    qreal last = 0;
    if (!data.records.empty()) {
        first = AxisTime(data.records.front());
        last = AxisTime(data.records.back());
    }
    const qreal span = last - first;
    axis->setFormat(span > 3 * 86400e3 ? QStringLiteral("yyyy-MM-dd")
                                       : QStringLiteral("yyyy-MM-dd hh:mm"));
    // One record gives a span of zero, which is no range to draw over, so half an hour is added on
    // each side. An empty log gets the hour around the epoch.
    if (span <= 0) {
        first -= 1800e3;
        last += 1800e3;
    }
    axis->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(first)),
                   QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(last)));
    return axis;
}

// The value axis spans the lines' values with a little room above and below.
QValueAxis* ValueAxis(const QChart& chart) {
    qreal low = 0;
    qreal high = 0;
    bool any = false;
    // The first point replaces the zeros, which would otherwise pull the range of a line near 12
    // down to 0.
    for (QAbstractSeries* s : chart.series()) {
        for (const QPointF& p : static_cast<QLineSeries*>(s)->points()) {
            low = any ? std::min(low, p.y()) : p.y();
            high = any ? std::max(high, p.y()) : p.y();
            any = true;
        }
    }
    // At least 0.5 on each side keeps a range for a flat line: values from 11.8 to 12.2 give 11.3
    // to 12.7, before the rounding to nice numbers.
    const qreal room = std::max((high - low) * 0.08, 0.5);
    auto* axis = new QValueAxis();
    axis->setRange(low - room, high + room);
    axis->applyNiceNumbers();
    return axis;
}

void FillPanel(QChart& chart, const HistoryLogData& data, int panel, const Panel& p) {
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;  // given back to the caller by the chart
    }
    chart.setTitle(PanelTitle(panel, data.unit));
    // Rounded up: 2000 records keep step 1, 2001 get step 2.
    const size_t step = std::max<size_t>(1, (data.records.size() + kMostPoints - 1) / kMostPoints);
    for (int c = p.first; c < p.first + p.count; ++c) {
        if (HistoryChannelPresent(data, c))
            chart.addSeries(ChannelLine(data, c, step));
    }
    QDateTimeAxis* time = TimeAxis(data);
    QValueAxis* values = ValueAxis(chart);
    values->setLabelFormat(panel == 2 ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    chart.addAxis(time, Qt::AlignBottom);
    chart.addAxis(values, Qt::AlignLeft);
    // A series can attach only to axes its chart already holds, so this comes after addAxis.
    for (QAbstractSeries* s : chart.series()) {
        s->attachAxis(time);
        s->attachAxis(values);
    }
}

// The position here is the panel number: PanelTitle, the label format and panels_ count in the
// same order.
constexpr Panel kPanels[3] = {
    {0, kHistoryVolts}, {kHistoryFirstTemp, kHistoryTemps}, {kHistoryFirstFan, kHistoryFans}};

}  // namespace

HistoryGraphView::HistoryGraphView() {
    setWindowTitle(QStringLiteral("Kelvora History Graph"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    note_ = new QLabel(this);
    note_->setAlignment(Qt::AlignCenter);
    note_->setWordWrap(true);
    note_->hide();
    layout->addWidget(note_, 0);
    for (QChartView*& view : panels_) {
        auto* chart = new QChart();
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->setMargins(QMargins(4, 2, 4, 2));
        view = new QChartView(chart, this);
        view->setRenderHint(QPainter::Antialiasing);
        layout->addWidget(view, 1);
    }
    resize(1200, 900);
}

void HistoryGraphView::Draw(const HistoryLogData& log, const QString& note) {
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
    // Without a record there is no time to draw over: the note alone is shown.
    for (int i = 0; i < 3; ++i) {
        QChartView* view = panels_[static_cast<size_t>(i)];
        FillPanel(*view->chart(), log, i, kPanels[i]);
        view->setVisible(!log.records.empty());
    }
}

QImage HistoryGraphView::Picture() {
    // A null receiver delivers the layout requests of every object in this thread, the charts'
    // inner ones included; other posted events stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return grab().toImage();
}

QImage DrawHistoryGraph(const HistoryLogData& data, QSize size) {
    HistoryGraphView view;
    // Set before show(), which would otherwise open a real window; shown like this, the widget
    // still gets its layout.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(size);
    view.Draw(data, QString());
    view.show();
    QImage image = view.Picture();
    view.hide();
    return image;
}

}  // namespace kelvora

#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>

#include "ui/history_log_data.h"

class QChart;
class QChartView;
class QLabel;

namespace kelvora {

// The history log as a graph: three panels stacked (voltages, temperatures, fans),
// each with one line per channel that ever read anything, named as the log's header
// names it, over a time axis with dates, and a legend at its right. The window of the
// tray menu's "View &Graph" and the picture of `--plot`.
class HistoryGraphView : public QWidget {
  public:
    HistoryGraphView();
    // Draws these records; `note`, when not empty, is shown above the panels (why
    // there is nothing to draw; without a record it is all the window shows).
    void Draw(const HistoryLogData& log, const QString& note);
    // The window as drawn now, with the charts' layouts (their axes, legends) brought
    // up to date first: a chart lays itself out only when the event loop comes round.
    QImage Picture();

  private:
    std::array<QChartView*, 3> panels_{};
    QLabel* note_ = nullptr;
};

// The picture `--plot` writes: the graph drawn offscreen at `size` pixels.
QImage DrawHistoryGraph(const HistoryLogData& data, QSize size);

}  // namespace kelvora

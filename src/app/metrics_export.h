#pragma once
#include <cstdint>
#include <memory>

#include "app/cycle_listener.h"
#include "app/metrics_text.h"
#include "app/options.h"
#include "platform/linux/metrics_http.h"
#include "platform/linux/textfile_writer.h"

namespace kelvora {

// The metrics of a monitor run: after each evaluation the readings are formatted once
// (MetricsText) and handed to the HTTP endpoint of --metrics and the file of
// --textfile, which copy them on threads of their own; neither ever reads a channel.
class MetricsExport : public CycleListener {
  public:
    MetricsExport() = default;
    MetricsExport(const MetricsExport&) = delete;
    MetricsExport& operator=(const MetricsExport&) = delete;

    // Whether the options ask for metrics at all.
    [[nodiscard]] static bool Wanted(const Options& o);
    // Starts the endpoint and the file writer that `o` asks for. False, the reason said
    // in one line on stderr, when the endpoint's address cannot be bound.
    bool Start(const Options& o);
    void Evaluated(const System& s, bool cycle) override;

  private:
    MetricsText text_;
    uint64_t cycles_ = 0;
    std::unique_ptr<linux_platform::MetricsHttp> http_;
    std::unique_ptr<linux_platform::TextfileWriter> textfile_;
};

}  // namespace kelvora

/*
 * Hands the text of each evaluation to the outputs the options ask for. Start creates them, and
 * one that was not asked for stays null, which Evaluated tests before publishing.
 */
#include "app/metrics_export.h"

#include <cstdio>
#include <string>

namespace kelvora {

bool MetricsExport::Wanted(const Options& o) {
    return o.metricsPort != 0 || !o.textfile.empty();
}

bool MetricsExport::Start(const Options& o) {
    if (o.metricsPort != 0) {
        http_ = std::make_unique<linux_platform::MetricsHttp>();
        std::string why;
        if (!http_->Start(o.metricsAddress, o.metricsPort, kMetricsContentType, why)) {
            // A colon marks an IPv6 address, which is printed in brackets so that the colon before
            // the port stands apart.
            const bool v6 = o.metricsAddress.find(':') != std::string::npos;
            std::fprintf(stderr, "kelvora: cannot serve metrics on %s%s%s:%d: %s\n", v6 ? "[" : "",
                         o.metricsAddress.c_str(), v6 ? "]" : "", o.metricsPort, why.c_str());
            http_.reset();
            return false;
        }
    }
    if (!o.textfile.empty()) {
        textfile_ = std::make_unique<linux_platform::TextfileWriter>(
            o.textfile, [](const std::string& message) {
                std::fprintf(stderr, "kelvora: %s\n", message.c_str());
            });
    }
    return true;
}

void MetricsExport::Evaluated(const System& s, bool cycle) {
    // An evaluation that is not a cycle still publishes new text but leaves the count as it was.
    if (cycle)
        ++cycles_;
    const std::string_view text = text_.Format(s, cycles_);
    if (http_ != nullptr)
        http_->Publish(text);
    if (textfile_ != nullptr)
        textfile_->Publish(text);
}

}  // namespace kelvora

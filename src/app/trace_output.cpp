#include "app/trace_output.h"

#include <cstdio>
#include <string_view>

namespace kelvora {

void StreamTrace::Line(const char* text) {
    const LocalTime t = clock_.Now();
    const int64_t ms = clock_.MonotonicMs() - startMs_;
    // The event is at most 255 bytes (TraceF); the stamp before it about 40.
    char line[320];
    int n =
        std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d:%02d +%lld.%03lld %s\n", t.year,
                      t.month, t.day, t.hour, t.minute, t.second, static_cast<long long>(ms / 1000),
                      static_cast<long long>(ms % 1000), text);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) >= sizeof line) {
        n = sizeof line - 1;
        line[n - 1] = '\n';  // cut, but still one line
    }
    // A reader (a pipe, another program) sees each event as it happens.
    out_.Write(std::string_view(line, static_cast<size_t>(n)));
}

}  // namespace kelvora

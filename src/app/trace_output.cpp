#include "app/trace_output.h"

namespace kelvora {

void StreamTrace::Line(const char* text) {
    const LocalTime t = clock_.Now();
    const int64_t ms = clock_.MonotonicMs() - startMs_;
    std::fprintf(out_, "%04d-%02d-%02d %02d:%02d:%02d +%lld.%03lld %s\n", t.year, t.month, t.day,
                 t.hour, t.minute, t.second, static_cast<long long>(ms / 1000),
                 static_cast<long long>(ms % 1000), text);
    std::fflush(out_);  // a reader (a pipe, another program) sees each event as it happens
}

}  // namespace kelvora

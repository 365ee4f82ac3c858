/*
 * Formats each trace line in a local buffer, so a receiver must not keep the pointer after Line
 * returns.
 */
#include "platform/event_trace.h"

#include <cstdarg>
#include <cstdio>

namespace kelvora {

void TraceF(EventTrace* trace, const char* format, ...) {
    if (trace == nullptr)
        return;
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    trace->Line(line);
}

}  // namespace kelvora

#pragma once

namespace kelvora {

// Receives one line per event of the running program (cycles, actions, speaker,
// icon, power) when tracing is asked for. The text has no time and no line end;
// the receiver adds both.
class EventTrace {
  public:
    virtual ~EventTrace() = default;
    virtual void Line(const char* text) = 0;
};

}  // namespace kelvora

namespace kelvora {

// Formats one trace line (printf rules, at most 255 bytes) and hands it to `trace`;
// does nothing when `trace` is null. Formats on the stack: nothing is allocated.
[[gnu::format(printf, 2, 3)]] void TraceF(EventTrace* trace, const char* format, ...);

}  // namespace kelvora

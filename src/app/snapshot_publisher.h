#pragma once
#include <string_view>

#include "app/cycle_listener.h"
#include "app/once_snapshot.h"

namespace kelvora {

// Where the service's snapshots go (the readings socket).
class SnapshotSink {
  public:
    virtual ~SnapshotSink() = default;
    virtual void Publish(std::string_view text) = 0;
};

// The service's publisher: after every timer-driven cycle the reading, as `--once --json`
// prints it, handed to `sink`. The snapshot is formatted after the cycle, into a buffer
// of its own, without allocating; the sink only copies it.
class SnapshotPublisher : public CycleListener {
  public:
    explicit SnapshotPublisher(SnapshotSink& sink) : sink_(sink) {}
    void Evaluated(const System& s, bool cycle) override;

  private:
    SnapshotSink& sink_;
    OnceSnapshotBuffer snapshot_;
};

}  // namespace kelvora

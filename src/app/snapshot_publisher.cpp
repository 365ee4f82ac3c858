#include "app/snapshot_publisher.h"

namespace kelvora {

void SnapshotPublisher::Evaluated(const System& s, bool cycle) {
    if (!cycle)
        return;  // a client reads what the cycles read, not the start-up's reading
    const std::string_view text = FormatOnceSnapshot(s, snapshot_);
    if (!text.empty())
        sink_.Publish(text);
}

}  // namespace kelvora

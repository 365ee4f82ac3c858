/*
 * Passes each finished cycle on, then publishes its snapshot; an empty text publishes nothing.
 */
#include "app/publishing_front_end.h"

namespace kelvora {

void PublishingFrontEnd::CycleDone(const TrayState& tray) {
    shown_.CycleDone(tray);
    const std::string_view text = FormatOnceSnapshot(s_, snapshot_);
    if (!text.empty())
        sink_.Publish(text);
}

}  // namespace kelvora

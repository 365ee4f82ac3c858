/*
 * Keeps a chip's port claims in step with its base and enable state, releasing the old range
 * before claiming the new.
 */
#include "sim/chips/port_window.h"

namespace kelvora::sim {

void PortWindow::Release() {
    if (!open_)
        return;
    // The 32-bit counter can pass 0xFFFF and end the loop, where a 16-bit one would wrap to 0.
    for (uint32_t p = base_; p < static_cast<uint32_t>(base_) + size_ && p <= 0xFFFF; ++p) {
        const auto port = static_cast<uint16_t>(p);
        if (ports_.DeviceAt(port) == &device_)
            ports_.Claim(port, port, nullptr);
    }
    open_ = false;
}

void PortWindow::Place(bool enabled, uint16_t base) {
    const bool open = enabled && base != 0;
    if (open == open_ && (!open || base == base_))
        return;
    Release();
    base_ = base;
    if (!open)
        return;
    const uint32_t last = static_cast<uint32_t>(base) + size_ - 1;
    ports_.Claim(base, static_cast<uint16_t>(last > 0xFFFF ? 0xFFFF : last), &device_);
    open_ = true;
}

}  // namespace kelvora::sim

/*
 * Gives hardware code its byte and dword port access, routed through the platform of the given
 * System.
 */
#pragma once
#include <cstdint>

namespace kelvora {

struct System;

[[nodiscard]] uint8_t PortRead8(System& s, uint16_t port);
void PortWrite8(System& s, uint16_t port, uint8_t value);
[[nodiscard]] uint32_t PortRead32(System& s, uint16_t port);
void PortWrite32(System& s, uint16_t port, uint32_t value);

}  // namespace kelvora

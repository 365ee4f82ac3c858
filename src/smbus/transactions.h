#pragma once
#include <cstdint>

#include "platform/port_claims.h"

namespace kelvora {

struct System;
struct SmbusHost;

inline constexpr int kSmbusRead = 1;
inline constexpr int kSmbusWrite = 0;

// One SMBus read-byte-data or write-byte-data transaction on the host found at
// start-up, under the shared SMBus mutex. 1 on success, 0 on failure; a failed read
// leaves `data` unchanged. Only when the host is present.
[[nodiscard]] int SmbusTransferByte(System& s, unsigned address, int direction, uint8_t command,
                                    uint8_t& data);
// The same for words: the first data byte on the bus is the value's high byte.
[[nodiscard]] int SmbusTransferWord(System& s, unsigned address, int direction, uint8_t command,
                                    uint16_t& data);

// The ports of the host's register block, from its base by its register set.
PortSpan SmbusHostPorts(const SmbusHost& h);

}  // namespace kelvora

#include <cstring>

#include "sim/smbus_host_model.h"

namespace kelvora::sim {

namespace {

// clang-format off
constexpr SmbusHostRegisterSet kSets[] = {
    // Intel PIIX4 and the hosts that copy it: status bit 0 busy, bit 1 interrupt
    // (done), bit 2 device error, bit 3 bus collision, bit 4 failed.
    {.type = "piix4", .window = 0x00,
     .status = 0x00, .statusHigh = kNoRegister, .control = 0x02, .start = kNoRegister,
     .address = 0x04, .command = 0x03, .data0 = 0x05, .data1 = 0x06,
     .protocolMask = 0x1C, .byteData = 0x08, .wordData = 0x0C, .startBit = 0x40,
     .busy = 0x01, .idle = 0x00, .done = 0x02, .noAck = 0x04, .failed = 0x10, .clearable = 0x1E,
     .inUse = 0x00},
    // Intel ICH (82801AA and later): the PIIX4 set with the in-use semaphore in bit 6.
    {.type = "ich", .window = 0x00,
     .status = 0x00, .statusHigh = kNoRegister, .control = 0x02, .start = kNoRegister,
     .address = 0x04, .command = 0x03, .data0 = 0x05, .data1 = 0x06,
     .protocolMask = 0x1C, .byteData = 0x08, .wordData = 0x0C, .startBit = 0x40,
     .busy = 0x01, .idle = 0x00, .done = 0x02, .noAck = 0x04, .failed = 0x10, .clearable = 0x1E,
     .inUse = 0x40},
    // ALi M7101: bit 2 idle, bit 3 busy, bit 4 done, bit 5 device error, bit 6 bus
    // collision, which is also how the part reports an address nobody acknowledged,
    // bit 7 terminated; any write to the start register starts.
    {.type = "ali", .window = 0x00,
     .status = 0x00, .statusHigh = kNoRegister, .control = 0x01, .start = 0x02,
     .address = 0x03, .command = 0x07, .data0 = 0x04, .data1 = 0x05,
     .protocolMask = 0x70, .byteData = 0x20, .wordData = 0x30, .startBit = 0x00,
     .busy = 0x08, .idle = 0x04, .done = 0x10, .noAck = 0x40, .failed = 0x80, .clearable = 0xF0,
     .inUse = 0x00},
    // AMD-756 family, at base + 0xE0: bit 0 abort, bit 1 collision, bit 2 protocol
    // error, bit 3 busy, bit 4 done, bit 5 timeout; a high status and control byte.
    {.type = "amd", .window = 0xE0,
     .status = 0x00, .statusHigh = 0x01, .control = 0x02, .start = kNoRegister,
     .address = 0x04, .command = 0x08, .data0 = 0x06, .data1 = 0x07,
     .protocolMask = 0x07, .byteData = 0x02, .wordData = 0x03, .startBit = 0x08,
     .busy = 0x08, .idle = 0x00, .done = 0x10, .noAck = 0x04, .failed = 0x01, .clearable = 0x37,
     .inUse = 0x00},
};
// clang-format on

}  // namespace

const SmbusHostRegisterSet* FindSmbusHostRegisterSet(const char* type) {
    for (const SmbusHostRegisterSet& set : kSets) {
        if (std::strcmp(set.type, type) == 0)
            return &set;
    }
    return nullptr;
}

}  // namespace kelvora::sim

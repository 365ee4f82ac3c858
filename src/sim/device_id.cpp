/*
 * Reads an entry's optional id and rejects one already in use; an empty id skips the check.
 */
#include <string>

#include "sim/board_devices.h"

namespace kelvora::sim {

std::string ReadDeviceId(const Machine& m, const BoardNode& entry) {
    const std::string id = entry.StringOr("id", "");
    if (!id.empty() && m.Named(id) != nullptr)
        entry.At("id").Fail("two devices with id \"" + id + "\"");
    return id;
}

}  // namespace kelvora::sim

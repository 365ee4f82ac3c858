/*
 * Routes the PCI configuration ports to the bus and finds devices by id, null if unknown.
 */
#include "sim/machine.h"

namespace kelvora::sim {

Machine::Machine() {
    ports.Claim(0xCF8, 0xCFF, &pci);
}

Device* Machine::Named(const std::string& id) const {
    auto it = named_.find(id);
    return it == named_.end() ? nullptr : it->second;
}

}  // namespace kelvora::sim

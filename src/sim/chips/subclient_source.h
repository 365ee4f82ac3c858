#pragma once
#include <cstdint>
#include <memory>

#include "sim/chips/winbond_subclient.h"

namespace kelvora::sim {

// A chip that brings sub-client slaves onto the SMBus with it (the Winbond parts).
class SubclientSource {
  public:
    virtual ~SubclientSource() = default;
    virtual int SubclientCount() const = 0;
    // The address sub-client i answers at; false when the part has it disabled.
    virtual bool SubclientAddress(int i, uint8_t& address) const = 0;
    virtual uint8_t SubclientAddressRegister() const = 0;
    virtual std::unique_ptr<WinbondSubclient> MakeSubclient(int i) = 0;
};

}  // namespace kelvora::sim

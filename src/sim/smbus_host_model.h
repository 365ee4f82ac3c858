#pragma once
#include <array>
#include <cstdint>

#include "sim/machine.h"
#include "sim/port_space.h"
#include "sim/smbus_bus.h"

namespace kelvora::sim {

// Where one SMBus host controller family keeps its registers and what its status
// bits mean. Offsets count from the start of the register window, which lies at
// the I/O base plus `window`.
struct SmbusHostRegisterSet {
    const char* type;  // the board file's name for the set
    uint16_t window;
    uint8_t status;
    uint8_t statusHigh;  // kNoRegister where the status is one byte
    uint8_t control;
    uint8_t start;  // kNoRegister where a control bit starts the transaction
    uint8_t address;
    uint8_t command;
    uint8_t data0;
    uint8_t data1;
    uint8_t protocolMask;  // bits of control holding the protocol
    uint8_t byteData;
    uint8_t wordData;
    uint8_t startBit;   // the control bit that starts a transaction, 0 if none
    uint8_t busy;       // status bits shown while a transaction runs
    uint8_t idle;       // status bits shown while none runs
    uint8_t done;       // latched when a transaction completes
    uint8_t noAck;      // latched when no slave acknowledges its address
    uint8_t failed;     // latched for a protocol the model does not run
    uint8_t clearable;  // latched bits that a 1 written to status clears
    uint8_t inUse;      // the ICH's semaphore bit; 0 for the hosts without one
};

inline constexpr uint8_t kNoRegister = 0xFF;

// The PIIX4, ICH, ALi and AMD sets; null for an unknown type name.
const SmbusHostRegisterSet* FindSmbusHostRegisterSet(const char* type);

// Faults a board can inject into the controller.
enum class SmbusHostFault {
    None,
    NeverIdle,   // once started, the host stays busy for good
    NeverBusy,   // a transaction completes without ever showing busy
    StuckError,  // the no-acknowledge error bit is set and cannot be cleared
};

// An SMBus host controller as a state machine at its I/O base. A start runs the
// transaction on the bus at once; the status then shows busy for a few reads before
// it turns idle with the done bit, or with the error bits when no slave answered.
// Status bits are cleared by writing back what was read (a 1 clears). The ICH's
// in-use bit is a semaphore: a status read shows it and sets it, so the first read
// after a release shows it clear and every later one set, until a 1 is written to it.
class SmbusHostModel : public PortDevice, public Device {
  public:
    // Status reads that show busy after each start.
    static constexpr int kBusyReads = 2;

    SmbusHostModel(const SmbusHostRegisterSet& set, SmbusBus& bus, SmbusHostFault fault);

    // Claims the register window at `base`.
    void Attach(PortSpace& ports, uint16_t base);

    uint8_t In8(uint16_t port) override;
    void Out8(uint16_t port, uint8_t value) override;

    // Transactions started since the machine was built.
    uint64_t Transactions() const { return transactions_; }
    // Whether the in-use semaphore is held (always false without one).
    bool InUse() const { return inUse_; }

  private:
    uint8_t ReadStatus();
    void Start(uint8_t protocol);
    uint8_t Run(uint8_t protocol);
    bool Busy() const { return stuckBusy_ || busyLeft_ > 0; }

    const SmbusHostRegisterSet& set_;
    SmbusBus& bus_;
    SmbusHostFault fault_;
    uint16_t first_ = 0;
    std::array<uint8_t, 16> regs_{};
    uint8_t latched_ = 0;  // done and error bits
    uint8_t pending_ = 0;  // what the running transaction latches when it ends
    uint8_t stuck_ = 0;
    int busyLeft_ = 0;
    bool stuckBusy_ = false;
    bool inUse_ = false;
    uint64_t transactions_ = 0;
};

}  // namespace kelvora::sim

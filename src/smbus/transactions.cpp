#include "smbus/transactions.h"

#include "hw/port_access.h"
#include "platform/mutex_hold.h"
#include "system.h"

namespace kelvora {

namespace {

constexpr uint8_t kNone = 0xFF;

// Budget of every status poll: the wait for the start of a transaction, and the
// waits for idle before and after it. A host that never answers (an I/O base with
// nothing behind it reads all ones) fails the transaction instead of stalling.
constexpr int kStatusPolls = 150000;

// "(status & mask) == value".
struct StatusTest {
    uint8_t mask;
    uint8_t value;
    bool Holds(uint8_t status) const { return (status & mask) == value; }
};

// One register set of the SMBus host controllers, as offsets from the I/O base.
struct RegisterSet {
    uint8_t status;
    uint8_t statusHigh;  // kNone: the status is one byte
    uint8_t control;
    uint8_t controlHigh;  // kNone: no high control byte; else written 0 before the start
    uint8_t start;        // kNone: the start is a bit of control
    uint8_t address;
    uint8_t command;
    uint8_t data0;
    uint8_t data1;
    uint8_t byteData;  // protocol codes
    uint8_t wordData;
    uint8_t startBit;  // or'd into the protocol written to control
    StatusTest busy;
    StatusTest idle;
    StatusTest clean;    // a status failing this is cleared before the start
    StatusTest ready;    // and must then pass this
    uint8_t errors;      // any of these after the transaction: failed
    uint8_t inUse;       // semaphore bit given back (a 1 written) after every transaction
    uint8_t blockFirst;  // the host's block of ports from the base, as its kernel
    uint8_t blockLast;   // drivers claim it: every register above lies in it
};

// clang-format off
constexpr RegisterSet kPiix4 = {
    .status = 0x00, .statusHigh = kNone, .control = 0x02, .controlHigh = kNone, .start = kNone,
    .address = 0x04, .command = 0x03, .data0 = 0x05, .data1 = 0x06,
    .byteData = 0x08, .wordData = 0x0C, .startBit = 0x40,
    .busy = {0x01, 0x01}, .idle = {0x01, 0x00}, .clean = {0xFF, 0x00}, .ready = {0x1F, 0x00},
    .errors = 0x1C, .inUse = 0x00, .blockFirst = 0x00, .blockLast = 0x07};

// The ICH (82801AA and later) adds the in-use semaphore in status bit 6: any status
// read takes it, so it is given back after each transaction, or the firmware and the
// other drivers that test it would find the host taken for good.
constexpr RegisterSet kIch = {
    .status = 0x00, .statusHigh = kNone, .control = 0x02, .controlHigh = kNone, .start = kNone,
    .address = 0x04, .command = 0x03, .data0 = 0x05, .data1 = 0x06,
    .byteData = 0x08, .wordData = 0x0C, .startBit = 0x40,
    .busy = {0x01, 0x01}, .idle = {0x01, 0x00}, .clean = {0xFF, 0x00}, .ready = {0x1F, 0x00},
    .errors = 0x1C, .inUse = 0x40, .blockFirst = 0x00, .blockLast = 0x07};

constexpr RegisterSet kAli = {
    .status = 0x00, .statusHigh = kNone, .control = 0x01, .controlHigh = kNone, .start = 0x02,
    .address = 0x03, .command = 0x07, .data0 = 0x04, .data1 = 0x05,
    .byteData = 0x20, .wordData = 0x30, .startBit = 0x00,
    .busy = {0x0C, 0x08}, .idle = {0x0C, 0x04}, .clean = {0x0C, 0x04}, .ready = {0x0C, 0x04},
    .errors = 0xE0, .inUse = 0x00, .blockFirst = 0x00, .blockLast = 0x07};

constexpr RegisterSet kAmd = {
    .status = 0xE0, .statusHigh = 0xE1, .control = 0xE2, .controlHigh = 0xE3, .start = kNone,
    .address = 0xE4, .command = 0xE8, .data0 = 0xE6, .data1 = 0xE7,
    .byteData = 0x02, .wordData = 0x03, .startBit = 0x08,
    .busy = {0x08, 0x08}, .idle = {0x08, 0x00}, .clean = {0xFF, 0x00}, .ready = {0x2F, 0x00},
    .errors = 0x27, .inUse = 0x00, .blockFirst = 0xE0, .blockLast = 0xEF};
// clang-format on

// Every code below 0x60 drives the PIIX4 set (the ICH family with its semaphore);
// 0x60 and above go by family.
const RegisterSet* SetFor(const SmbusHost& h) {
    if (h.code < 0x60)
        return h.family == 0x20 ? &kIch : &kPiix4;
    if (h.family == 0x60)
        return &kAli;
    if (h.family == 0x70)
        return &kAmd;
    return nullptr;
}

}  // namespace

PortSpan SmbusHostPorts(const SmbusHost& h) {
    const RegisterSet* set = SetFor(h);
    if (set == nullptr)
        return {h.base, h.base};
    return {static_cast<uint16_t>(h.base + set->blockFirst),
            static_cast<uint16_t>(h.base + set->blockLast)};
}

namespace {

class Host {
  public:
    Host(System& s, const RegisterSet& set, uint16_t base) : s_(s), set_(set), base_(base) {}

    uint8_t In(uint8_t reg) { return PortRead8(s_, Port(reg)); }
    void Out(uint8_t reg, uint8_t value) { PortWrite8(s_, Port(reg), value); }

    // Polls status until `test` holds, at most kStatusPolls reads; `last` receives
    // the last status read.
    bool Poll(const StatusTest& test, uint8_t& last) {
        for (int i = 0; i < kStatusPolls; ++i) {
            last = In(set_.status);
            if (test.Holds(last))
                return true;
        }
        return false;
    }

    // Status bits clear when the value just read is written back; the high byte first.
    void ClearStatus() {
        if (set_.statusHigh != kNone)
            Out(set_.statusHigh, In(set_.statusHigh));
        Out(set_.status, In(set_.status));
    }

    bool Execute(uint8_t protocol) {
        uint8_t status = In(set_.status);
        if (!set_.clean.Holds(status)) {
            ClearStatus();
            status = In(set_.status);
            if (!set_.ready.Holds(status))
                return false;
        }
        if (set_.controlHigh != kNone)
            Out(set_.controlHigh, 0);
        Out(set_.control, protocol | set_.startBit);
        if (set_.start != kNone)
            Out(set_.start, 1);
        // A host that is never seen busy is still waited for and judged.
        Poll(set_.busy, status);
        if (!Poll(set_.idle, status))
            return false;
        return (status & set_.errors) == 0;
    }

    // Gives the in-use semaphore back, where the set has one.
    void ReleaseInUse() {
        if (set_.inUse != 0)
            Out(set_.status, set_.inUse);
    }

  private:
    uint16_t Port(uint8_t reg) const { return static_cast<uint16_t>(base_ + reg); }

    System& s_;
    const RegisterSet& set_;
    uint16_t base_;
};

// The host's steps of one transaction, on a host taken under the shared mutex.
int RunTransfer(Host& host, const RegisterSet& set, unsigned address, int direction,
                uint8_t command, bool word, uint16_t& value) {
    const bool read = (direction & 1) == 1;
    uint8_t status = 0;
    if (!host.Poll(set.idle, status))
        return 0;
    host.ClearStatus();
    host.Out(set.command, command);
    if (!read) {
        // The first data byte on the bus is the word's high byte.
        host.Out(set.data0, static_cast<uint8_t>(word ? value >> 8 : value));
        if (word)
            host.Out(set.data1, static_cast<uint8_t>(value));
    }
    host.Out(set.address, static_cast<uint8_t>((address & 0x7F) << 1 | (direction & 1)));
    if (!host.Execute(word ? set.wordData : set.byteData))
        return 0;
    if (read) {
        if (word) {
            const uint8_t low = host.In(set.data1);
            value = static_cast<uint16_t>(host.In(set.data0) << 8 | low);
        } else {
            value = host.In(set.data0);
        }
    }
    return 1;
}

// One byte-data or word-data transaction; `value` holds the byte or word to write
// and receives the one read, and is left alone when the transaction fails.
int Transfer(System& s, unsigned address, int direction, uint8_t command, bool word,
             uint16_t& value) {
    SmbusHost& h = s.smbusHost;
    const RegisterSet* set = SetFor(h);
    // Without a present host the base is not a host's: nothing is touched.
    if (!h.present || set == nullptr)
        return 0;
    // Another program kept the shared SMBus lock past the wait earlier in this cycle:
    // fail at once instead of waiting again.
    if (h.lockRefused)
        return 0;
    const MutexHold hold(h.mutex.get());  // the shared SMBus lock, for this transaction
    if (!hold.Held()) {
        h.lockRefused = true;
        return 0;
    }
    Host host(s, *set, h.base);
    const int ok = RunTransfer(host, *set, address, direction, command, word, value);
    host.ReleaseInUse();  // on every path, before the shared mutex is let go
    return ok;
}

}  // namespace

int SmbusTransferByte(System& s, unsigned address, int direction, uint8_t command, uint8_t& data) {
    uint16_t value = data;
    const int ok = Transfer(s, address, direction, command, false, value);
    if (ok == 1)
        data = static_cast<uint8_t>(value);
    return ok;
}

int SmbusTransferWord(System& s, unsigned address, int direction, uint8_t command, uint16_t& data) {
    return Transfer(s, address, direction, command, true, data);
}

}  // namespace kelvora

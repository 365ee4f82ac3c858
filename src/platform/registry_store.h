#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kelvora {

// Registry value types, with the numbers the registry itself uses.
enum RegType : uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
};

// One registry key holding named values: the program's settings key. Values are raw
// bytes with a type; the registry operations of the settings store give them meaning.
class RegistryStore {
  public:
    virtual ~RegistryStore() = default;
    // Creates the key when missing (for writing). False when that is impossible.
    [[nodiscard]] virtual bool CreateKey() = 0;
    // Opens an existing key for reading. False when it does not exist or is unreadable.
    [[nodiscard]] virtual bool OpenKey() = 0;
    // Reads one value; false when the key or the value does not exist or is unreadable.
    [[nodiscard]] virtual bool QueryValue(const std::string& name, uint32_t& type,
                                          std::vector<uint8_t>& data) = 0;
    // Stores one value; false when it could not be stored.
    virtual bool SetValue(const std::string& name, uint32_t type,
                          const std::vector<uint8_t>& data) = 0;
    // A run of writes between BeginBatch and EndBatch may be committed as one, and the
    // reads of such a run may all be answered from the store as the first found it.
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;
};

}  // namespace kelvora

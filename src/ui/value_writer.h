#pragma once
#include <cstdint>

namespace kelvora {

class RegistryStore;

// The registry writes of a page's OK, each value under its name or under an indexed
// name ("FanNominal%d" with 2 is FanNominal2). Without a registry the writes go
// nowhere, as writes to a key that cannot be created do; the settings in memory
// change all the same.
class ValueWriter {
  public:
    explicit ValueWriter(RegistryStore* registry) : registry_(registry) {}

    void Dword(const char* name, int32_t value);
    void Dword(const char* format, int index, int32_t value);
    void String(const char* name, const char* text);
    void String(const char* format, int index, const char* text);
    // The 8 bytes of the double, as the nominal voltages are kept.
    void Double(const char* format, int index, double value);
    // One byte, as the temperature unit is kept.
    void Byte(const char* name, char value);

  private:
    RegistryStore* registry_;
};

}  // namespace kelvora

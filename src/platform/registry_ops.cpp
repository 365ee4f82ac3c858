#include "platform/registry_ops.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry_store.h"

namespace kelvora {

namespace {

constexpr size_t kDwordCapacity = 4;

void WriteValue(RegistryStore& r, const char* name, uint32_t type, const uint8_t* bytes,
                size_t length) {
    if (!r.CreateKey())
        return;
    // The result of the store is not examined: a lost write changes nothing here.
    r.SetValue(name, type, std::vector<uint8_t>(bytes, bytes + length));
}

// The stored bytes of a value, of whatever type; false when the key or value cannot
// be read.
bool QueryBytes(RegistryStore& r, const char* name, std::vector<uint8_t>& data) {
    if (!r.OpenKey())
        return false;
    uint32_t type = 0;
    return r.QueryValue(name, type, data);
}

// The value's bytes into the first bytes of a field of `capacity` bytes; the rest of
// the field keeps what it held. A value longer than the field is unreadable.
int ReadIntoField(RegistryStore& r, const char* name, void* field, size_t capacity) {
    std::vector<uint8_t> data;
    if (!QueryBytes(r, name, data) || data.size() > capacity)
        return 0;
    if (!data.empty())
        std::memcpy(field, data.data(), data.size());
    return 1;
}

}  // namespace

void WriteDwordValue(RegistryStore& r, const char* name, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    const uint8_t bytes[kDwordCapacity] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                                           static_cast<uint8_t>(v >> 16),
                                           static_cast<uint8_t>(v >> 24)};
    WriteValue(r, name, kRegDword, bytes, sizeof bytes);
}

void WriteStringValue(RegistryStore& r, const char* name, const char* text) {
    // The text's bytes and its terminating 0.
    WriteValue(r, name, kRegSz, reinterpret_cast<const uint8_t*>(text), std::strlen(text) + 1);
}

void WriteBinaryValue(RegistryStore& r, const char* name, const void* bytes, size_t length) {
    WriteValue(r, name, kRegBinary, static_cast<const uint8_t*>(bytes), length);
}

int ReadDwordValue(RegistryStore& r, const char* name, int32_t& field) {
    // The field is held in memory as the little-endian bytes the registry stores.
    uint8_t bytes[kDwordCapacity];
    const uint32_t old = static_cast<uint32_t>(field);
    for (size_t i = 0; i < kDwordCapacity; ++i)
        bytes[i] = static_cast<uint8_t>(old >> (8 * i));
    if (!ReadIntoField(r, name, bytes, sizeof bytes))
        return 0;
    field = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                 static_cast<uint32_t>(bytes[3]) << 24);
    return 1;
}

int ReadStringValue(RegistryStore& r, const char* name, char* field, size_t capacity) {
    std::vector<uint8_t> data;
    if (!QueryBytes(r, name, data))
        return 0;
    // A text stored without its terminating 0 needs room for one after its last byte.
    const bool terminated = !data.empty() && data.back() == 0;
    const size_t needed = terminated ? data.size() : data.size() + 1;
    if (needed > capacity)
        return 0;
    if (!data.empty())
        std::memcpy(field, data.data(), data.size());
    field[needed - 1] = '\0';
    return 1;
}

int ReadBinaryValue(RegistryStore& r, const char* name, void* field, size_t length) {
    return ReadIntoField(r, name, field, length);
}

void ReadOrWriteDword(RegistryStore& r, const char* name, int32_t& field) {
    if (!ReadDwordValue(r, name, field))
        WriteDwordValue(r, name, field);
}

void ReadOrWriteString(RegistryStore& r, const char* name, char* field, size_t capacity) {
    if (!ReadStringValue(r, name, field, capacity))
        WriteStringValue(r, name, field);
}

void ReadOrWriteBinary(RegistryStore& r, const char* name, void* field, size_t length) {
    if (!ReadBinaryValue(r, name, field, length))
        WriteBinaryValue(r, name, field, length);
}

}  // namespace kelvora

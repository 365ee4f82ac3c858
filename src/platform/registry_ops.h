#pragma once
#include <cstddef>
#include <cstdint>

namespace kelvora {

class RegistryStore;

// The settings key's value operations. Writers do nothing when the key cannot be
// created; readers return 0 when the key or value cannot be read or does not fit.
void WriteDwordValue(RegistryStore& r, const char* name, int32_t value);
void WriteStringValue(RegistryStore& r, const char* name, const char* text);
void WriteBinaryValue(RegistryStore& r, const char* name, const void* bytes, size_t length);
int ReadDwordValue(RegistryStore& r, const char* name, int32_t& field);
// `capacity` is the field's size including the terminating 0 (6, 12 or 256).
int ReadStringValue(RegistryStore& r, const char* name, char* field, size_t capacity);
int ReadBinaryValue(RegistryStore& r, const char* name, void* field, size_t length);
void ReadOrWriteDword(RegistryStore& r, const char* name, int32_t& field);
void ReadOrWriteString(RegistryStore& r, const char* name, char* field, size_t capacity);
void ReadOrWriteBinary(RegistryStore& r, const char* name, void* field, size_t length);

}  // namespace kelvora

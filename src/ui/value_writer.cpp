/*
 * Hands a page's settings to the registry calls, each method that writes checking for a null
 * registry first, so a page can call them without a check. The indexed forms build the value's
 * name before they write.
 */
#include "ui/value_writer.h"

#include <cstdio>

#include "platform/registry_ops.h"

namespace kelvora {

namespace {

// The name of value `format` with index n.
struct IndexedName {
    // A name longer than 31 characters is cut and still ends in a zero. The text lasts until the
    // end of the full expression, so the call it is passed to can read it.
    IndexedName(const char* format, int n) { std::snprintf(text, sizeof text, format, n); }
    char text[32];
};

}  // namespace

void ValueWriter::Dword(const char* name, int32_t value) {
    if (registry_ != nullptr)
        WriteDwordValue(*registry_, name, value);
}

void ValueWriter::Dword(const char* format, int index, int32_t value) {
    Dword(IndexedName(format, index).text, value);
}

void ValueWriter::String(const char* name, const char* text) {
    if (registry_ != nullptr)
        WriteStringValue(*registry_, name, text);
}

void ValueWriter::String(const char* format, int index, const char* text) {
    String(IndexedName(format, index).text, text);
}

void ValueWriter::Double(const char* format, int index, double value) {
    if (registry_ != nullptr)
        WriteBinaryValue(*registry_, IndexedName(format, index).text, &value, sizeof value);
}

void ValueWriter::Byte(const char* name, char value) {
    if (registry_ != nullptr)
        WriteBinaryValue(*registry_, name, &value, sizeof value);
}

}  // namespace kelvora

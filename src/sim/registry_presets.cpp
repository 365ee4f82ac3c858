/*
 * Answers registry queries from the store beneath and, where that fails, from a list of presets
 * turned into raw registry bytes. Key creation, writes and batches pass straight through.
 */
#include "sim/registry_presets.h"

#include "text/text_utf8.h"

namespace kelvora::sim {

namespace {

// Folds ASCII letters only; other bytes, such as those of accented letters, must match exactly.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Value names compare without regard to case, as in the registry.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

PresetRegistry::PresetRegistry(RegistryStore& base, const std::vector<RegistryPreset>& presets)
    : base_(base), presets_(presets) {}

const RegistryPreset* PresetRegistry::Preset(const std::string& name) const {
    // A later preset of the same name wins, as a later line of a registry file does.
    for (auto it = presets_.rbegin(); it != presets_.rend(); ++it) {
        if (SameName(it->name, name))
            return &*it;
    }
    return nullptr;
}

bool PresetRegistry::CreateKey() {
    return base_.CreateKey();
}

bool PresetRegistry::OpenKey() {
    // Having presets is enough for the key to count as open, even if the store beneath has no such
    // key.
    return base_.OpenKey() || !presets_.empty();
}

bool PresetRegistry::QueryValue(const std::string& name, uint32_t& type,
                                std::vector<uint8_t>& data) {
    if (base_.QueryValue(name, type, data))
        return true;
    const RegistryPreset* p = Preset(name);
    if (p == nullptr)
        return false;
    // Non-empty binary data wins over the other two forms; an empty binary falls through to the
    // text or the integer.
    if (!p->binary.empty()) {
        type = kRegBinary;
        data = p->binary;
    } else if (p->isString) {
        type = kRegSz;
        const std::string text = Utf8ToCp1252(p->text);
        data.assign(text.begin(), text.end());
        // The terminating null is part of the data: "abc" gives four bytes.
        data.push_back(0);
    } else {
        type = kRegDword;
        // Lowest byte first, as a REG_DWORD is stored: 0x0409 becomes 09 04 00 00.
        data = {static_cast<uint8_t>(p->dword), static_cast<uint8_t>(p->dword >> 8),
                static_cast<uint8_t>(p->dword >> 16), static_cast<uint8_t>(p->dword >> 24)};
    }
    return true;
}

bool PresetRegistry::SetValue(const std::string& name, uint32_t type,
                              const std::vector<uint8_t>& data) {
    return base_.SetValue(name, type, data);
}

void PresetRegistry::BeginBatch() {
    base_.BeginBatch();
}

void PresetRegistry::EndBatch() {
    base_.EndBatch();
}

}  // namespace kelvora::sim

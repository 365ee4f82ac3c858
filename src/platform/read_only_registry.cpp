#include "platform/read_only_registry.h"

namespace kelvora {

// Creating the key would be the first write; without it the writers skip their value.
bool ReadOnlyRegistry::CreateKey() {
    return false;
}

bool ReadOnlyRegistry::OpenKey() {
    return base_.OpenKey();
}

bool ReadOnlyRegistry::QueryValue(const std::string& name, uint32_t& type,
                                  std::vector<uint8_t>& data) {
    return base_.QueryValue(name, type, data);
}

bool ReadOnlyRegistry::SetValue(const std::string&, uint32_t, const std::vector<uint8_t>&) {
    return false;
}

// A batch of reads passes through: the store may then answer them from one reading.
void ReadOnlyRegistry::BeginBatch() {
    base_.BeginBatch();
}

void ReadOnlyRegistry::EndBatch() {
    base_.EndBatch();
}

}  // namespace kelvora

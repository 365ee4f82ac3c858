/*
 * Keeps registry values in a map by name, which a test can fill or inspect directly, and refuses
 * writes while one flag is off.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/registry_store.h"

namespace kelvora::test {

// The settings key held in memory, with counters so tests can see what was written.
class MemoryRegistry : public RegistryStore {
  public:
    struct Value {
        uint32_t type = 0;
        std::vector<uint8_t> data;
    };
    bool CreateKey() override { return writable; }
    // Values a test put straight into the map are enough for the key to open, without a SetValue
    // first.
    bool OpenKey() override { return exists || !values.empty(); }
    bool QueryValue(const std::string& name, uint32_t& type, std::vector<uint8_t>& data) override {
        auto it = values.find(name);
        if (it == values.end())
            return false;
        // Reached only when the name is found; otherwise the caller's type and data stay as they
        // were.
        type = it->second.type;
        data = it->second.data;
        return true;
    }
    bool SetValue(const std::string& name, uint32_t type,
                  const std::vector<uint8_t>& data) override {
        if (!writable)
            return false;
        values[name] = {type, data};
        exists = true;
        // Counts every accepted write, even one repeating the stored value.
        ++writes;
        return true;
    }
    void BeginBatch() override {}
    void EndBatch() override {}

    std::map<std::string, Value> values;
    bool writable = true;
    bool exists = false;
    int writes = 0;
};

}  // namespace kelvora::test

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry_store.h"
#include "sim/machine.h"

namespace kelvora::sim {

// The board's preset registry values laid under another store: a value the store
// lacks (or cannot read) is seen as the board gives it, an integer as a REG_DWORD and
// a text as a REG_SZ in code page 1252. Writes, and so anything stored, go to the store beneath and
// then hide the preset. Presets are never written anywhere by themselves.
class PresetRegistry : public RegistryStore {
  public:
    PresetRegistry(RegistryStore& base, const std::vector<RegistryPreset>& presets);

    bool CreateKey() override;
    bool OpenKey() override;
    bool QueryValue(const std::string& name, uint32_t& type, std::vector<uint8_t>& data) override;
    bool SetValue(const std::string& name, uint32_t type,
                  const std::vector<uint8_t>& data) override;
    void BeginBatch() override;
    void EndBatch() override;

  private:
    const RegistryPreset* Preset(const std::string& name) const;

    RegistryStore& base_;
    std::vector<RegistryPreset> presets_;  // a copy: a few values, and no lifetime to watch
};

}  // namespace kelvora::sim

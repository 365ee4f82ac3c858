#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry_store.h"

namespace kelvora {

// Another store seen through a read-only window: reads and batches pass through,
// writes are dropped (and fail), so a batch commits nothing. The one-shot tool commands use it so
// that a run writes no file at all.
class ReadOnlyRegistry : public RegistryStore {
  public:
    explicit ReadOnlyRegistry(RegistryStore& base) : base_(base) {}

    bool CreateKey() override;
    bool OpenKey() override;
    bool QueryValue(const std::string& name, uint32_t& type, std::vector<uint8_t>& data) override;
    bool SetValue(const std::string& name, uint32_t type,
                  const std::vector<uint8_t>& data) override;
    void BeginBatch() override;
    void EndBatch() override;

  private:
    RegistryStore& base_;
};

}  // namespace kelvora

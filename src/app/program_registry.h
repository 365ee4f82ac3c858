#pragma once

#include "app/options.h"
#include "platform/linux/registry_file.h"
#include "platform/read_only_registry.h"
#include "platform/registry_store.h"

namespace kelvora {

enum class RegistryUse { ReadWrite, ReadOnly };

// The settings key: the registry file of --registry or its default place; seen
// through a read-only window by the commands that write no file. Such a command runs
// for a moment: it reads the file as it first found it (one batch for the whole run),
// so the file is looked at on disk once.
class ProgramRegistry {
  public:
    ProgramRegistry(const Options& o, RegistryUse use);
    ~ProgramRegistry();
    ProgramRegistry(const ProgramRegistry&) = delete;
    ProgramRegistry& operator=(const ProgramRegistry&) = delete;
    RegistryStore& Store() { return *store_; }

  private:
    linux_platform::RegistryFile file_;
    ReadOnlyRegistry readOnly_;
    RegistryStore* store_;
};

}  // namespace kelvora

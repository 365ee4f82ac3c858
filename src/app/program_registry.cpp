/*
 * Chooses between the registry file itself and its read-only view; the read-only choice keeps a
 * batch open on the file from constructor to destructor.
 */
#include "app/program_registry.h"

#include "app/board_host_seams.h"

namespace kelvora {

ProgramRegistry::ProgramRegistry(const Options& o, RegistryUse use)
    : file_(RegistryPathOf(o)), readOnly_(file_) {
    store_ = use == RegistryUse::ReadOnly ? static_cast<RegistryStore*>(&readOnly_) : &file_;
    if (store_ == &readOnly_)
        file_.BeginBatch();
}

ProgramRegistry::~ProgramRegistry() {
    if (store_ == &readOnly_)
        file_.EndBatch();
}

}  // namespace kelvora

/*
 * Fills a Platform with pointers to this object's own members and the caller's registry and
 * channels, so all three must outlive every use of the seams.
 */
#include "app/portless_seams.h"

namespace kelvora {

Platform PortlessSeams::Seams(RegistryStore& registry, ChannelSource& channels) {
    Platform p;
    p.ports = &ports_;
    p.notifier = &notifier_;
    LendTo(p, registry, channels);
    return p;
}

void PortlessSeams::LendTo(Platform& p, RegistryStore& registry, ChannelSource& channels) {
    p.io = &io_;
    p.mutexes = &mutexes_;
    p.cpuid = &cpuid_;
    p.registry = &registry;
    p.language = &language_;
    p.logs = &logs_;
    p.channels = &channels;
}

}  // namespace kelvora

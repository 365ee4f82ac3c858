#include "app/board_host_seams.h"

#include <cstdio>

#include "platform/linux/registry_path.h"
#include "sim/board_file.h"
#include "sim/board_reader.h"

namespace kelvora {

std::string RegistryPathOf(const MonitorOptions& o) {
    return o.registryPath.empty() ? linux_platform::DefaultRegistryPath() : o.registryPath;
}

std::unique_ptr<sim::Machine> LoadBoardOrSay(const MonitorOptions& o) {
    try {
        return sim::LoadBoard(o.board);
    } catch (const sim::BoardError& e) {
        std::fprintf(stderr, "kelvora: %s\n", e.what());
        return nullptr;
    }
}

BoardHostSeams::BoardHostSeams(const MonitorOptions& o, const sim::Machine& board)
    : file_(RegistryPathOf(o)),
      registry_(file_, board.registry),
      mutexes_(linux_platform::DefaultLockDirectory()) {}

void BoardHostSeams::LendTo(sim::SimPlatform& seams) {
    seams.registry = &registry_;
    seams.mutexes = &mutexes_;
    seams.language = &language_;
}

}  // namespace kelvora

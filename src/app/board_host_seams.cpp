/*
 * Picks the registry file and the board from the options and builds the services a simulated board
 * runs on. The constructor sets up the members, and LendTo then puts their addresses into the
 * seams, so the object must outlive every use of those seams.
 */
#include "app/board_host_seams.h"

#include <cstdio>

#include "app/board_loader.h"
#include "app/lock_choice.h"
#include "app/registry_choice.h"
#include "sim/board_file.h"
#include "sim/board_reader.h"

namespace kelvora {

std::string RegistryPathOf(const Options& o) {
    // The first one set wins: hwmon goes before connect, connect before hardware, and a board is
    // what remains.
    const SettingsOwner owner = o.hwmon      ? SettingsOwner::Hwmon
                                : o.connect  ? SettingsOwner::Connect
                                : o.hardware ? SettingsOwner::Hardware
                                             : SettingsOwner::Board;
    return ChosenRegistryPath(owner, o.board, o.registryFile);
}

std::unique_ptr<sim::Machine> LoadBoardOrSay(const Options& o) {
    try {
        return LoadBoard(o.board);
    } catch (const sim::BoardError& e) {
        std::fprintf(stderr, "kelvora: %s\n", e.what());
        return nullptr;
    }
}

BoardHostSeams::BoardHostSeams(const Options& o, const sim::Machine& board)
    : file_(RegistryPathOf(o)),
      registry_(file_, board.registry),
      mutexes_(ChosenLockDirectory(false, o.board), linux_platform::kLockWaitMs,
               ChosenLockFileMode()) {}

void BoardHostSeams::LendTo(sim::SimPlatform& seams) {
    seams.registry = &registry_;
    seams.mutexes = &mutexes_;
    seams.language = &language_;
    seams.logs = &logs_;
}

}  // namespace kelvora

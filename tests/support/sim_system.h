#pragma once
#include <memory>
#include <string>

#include "app/board_loader.h"
#include "platform/linux/owned_log_opener.h"
#include "sim/board_file.h"
#include "sim/sim_platform.h"
#include "support/memory_registry.h"
#include "system.h"

namespace kelvora::test {

// A System on a simulated board given as board-file text (or a built-in board name),
// with an in-memory registry. Messages are recorded, not printed.
struct SimSystem {
    explicit SimSystem(const std::string& boardTextOrName)
        : machine(Load(boardTextOrName)), seams(*machine, false) {
        seams.registry = &registry;
        seams.logs = &logOpener;
        sys = std::make_unique<System>(seams.platform());
    }
    static std::unique_ptr<sim::Machine> Load(const std::string& s) {
        if (!s.empty() && s.front() == '{')
            return sim::LoadBoardText(s, "test board");
        return LoadBoard(s);
    }
    System& operator*() { return *sys; }
    System* operator->() { return sys.get(); }

    std::unique_ptr<sim::Machine> machine;
    sim::SimPlatform seams;
    MemoryRegistry registry;
    linux_platform::OwnedLogOpener logOpener;
    std::unique_ptr<System> sys;
};

}  // namespace kelvora::test

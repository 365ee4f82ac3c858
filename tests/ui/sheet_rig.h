#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/init_instance.h"
#include "desktop_rig.h"
#include "support/temp_dir.h"
#include "support/work_dir.h"
#include "ui/property_sheet.h"
#include "ui/render/dialog_json.h"

namespace kelvora::test {

// Page positions of the sheet.
inline constexpr int kVoltage = 0, kTemperature = 1, kFan = 2, kTasks = 3, kAdjustment = 4,
                     kDisplay = 5, kInfo = 6, kAbout = 7;

// A board file of tests/boards.
inline std::string Board(const std::string& relative) {
    return ReadText(std::string(KELVORA_TEST_DIR) + "/boards/" + relative);
}

// The demo board the program ships.
inline std::string DemoBoard() {
    return ReadText(std::string(KELVORA_TEST_DIR) + "/../boards/demo.json");
}

// The program started on a simulated board with the desktop front end, as
// InitInstance starts it, in a working directory of its own; the test then sets
// what it needs and opens the property sheet from the tray menu.
// How a start goes as the program starts: every setting as at process start, so
// that only the defaults and the values in the registry decide them.
struct ProgramStart {
    std::string board = kBareBoard;
    bool noSmbus = false;  // the SMBus host is not found at this start
    std::map<std::string, MemoryRegistry::Value> stored;  // the registry before it
};

struct SheetRig {
    explicit SheetRig(const std::string& board = kBareBoard, bool noSmbus = false) : rig(board) {
        rig.s.noSmbus = noSmbus;
        InitInstance(rig.s, rig.window, rig.loop, rig.frontEnd);
        rig.registry.Clear();
    }
    explicit SheetRig(const ProgramStart& start) : rig(start.board, false) {
        rig.s.noSmbus = start.noSmbus;
        rig.registry.values = start.stored;
        InitInstance(rig.s, rig.window, rig.loop, rig.frontEnd);
        atStart = rig.registry.values;
        rig.registry.Clear();
    }

    // The whole registry now: what the start left in it and what was written since,
    // for the next start to find.
    std::map<std::string, MemoryRegistry::Value> RegistryNow() const {
        std::map<std::string, MemoryRegistry::Value> all = atStart;
        for (const auto& [name, value] : rig.registry.values)
            all[name] = value;
        return all;
    }

    Settings& st() { return rig.s.settings; }
    PropertySheet& sheet() { return rig.window.Sheet(); }
    void Open() { rig.window.OnCommand(kCommandProperties); }
    // Opens the sheet and shows the page at `position`.
    void Show(int position) {
        if (!sheet().IsOpen())
            Open();
        ASSERT_EQ(sheet().ShowPage(rig.s, position), SheetStep::Done);
    }
    const Dialog& Page(int position) { return sheet().Page(position).Controls(); }
    const ControlState& Control(int position, int id) {
        const ControlState* c = Page(position).Find(id);
        EXPECT_NE(c, nullptr) << "control " << id;
        static const ControlState none;
        return c != nullptr ? *c : none;
    }
    std::string Text(int position, int id) { return Control(position, id).text.c_str(); }
    int Position(int position, int id) { return Control(position, id).spinner.position; }
    bool Enabled(int position, int id) { return Control(position, id).enabled; }
    bool Checked(int position, int id) { return Control(position, id).checked; }
    SheetStep Spin(int id, int clicks) { return sheet().Spin(rig.s, id, clicks); }
    // OK, and the message loop's next pass, which destroys the closed sheet.
    void Ok() {
        ASSERT_EQ(sheet().Ok(rig.s), SheetStep::Done);
        rig.window.DispatchPosted();
    }

    // What the registry holds under a name.
    bool Has(const std::string& name) { return rig.registry.values.count(name) == 1; }
    std::vector<uint8_t> Bytes(const std::string& name) {
        EXPECT_TRUE(Has(name)) << name;
        return Has(name) ? rig.registry.values[name].data : std::vector<uint8_t>{};
    }
    int32_t Dword(const std::string& name) {
        const std::vector<uint8_t> b = Bytes(name);
        if (b.size() != 4)
            return INT32_MIN;
        return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                    static_cast<uint32_t>(b[2]) << 16 |
                                    static_cast<uint32_t>(b[3]) << 24);
    }
    std::string String(const std::string& name) {
        const std::vector<uint8_t> b = Bytes(name);
        if (b.empty() || b.back() != 0)
            return "(not a terminated string)";
        return std::string(b.begin(), b.end() - 1);
    }
    double Double(const std::string& name) {
        const std::vector<uint8_t> b = Bytes(name);
        double v = -12345.0;
        if (b.size() == sizeof v)
            std::memcpy(&v, b.data(), sizeof v);
        return v;
    }
    const std::vector<std::string>& WriteOrder() { return rig.registry.order; }

    ScopedWorkDir dir;
    DesktopRig rig;
    std::map<std::string, MemoryRegistry::Value> atStart;  // after a ProgramStart
};

}  // namespace kelvora::test

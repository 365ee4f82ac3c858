/*
 * Turns a board's "timeline" array into entries on the machine, sorted by time for the driver to
 * walk. An element is either an event, which gives one entry, or a device change, which gives one
 * entry per input and per register named. Chips are looked up here and stored as pointers, so a
 * wrong id is reported while reading and not in the middle of a run.
 */
#include "sim/timeline_reader.h"

#include <algorithm>

#include "sim/chips/board_values.h"
#include "sim/chips/chip_model.h"

namespace kelvora::sim {

namespace {

// A hundred years is 3153600000 seconds, past a 32-bit int, so LL keeps the product in 64 bits.
constexpr int64_t kLongestRunSeconds = 100LL * 365 * 86400;

// The cast is null for a device that isn't a chip as well as for no device, so both get the same
// message.
ChipModel* FindChip(const Machine& m, const BoardNode& id) {
    auto* chip = dynamic_cast<ChipModel*>(m.Named(id.String()));
    if (chip == nullptr) {
        id.Fail("no chip with \"id\": \"" + id.String() + "\" on this board");
    }
    return chip;
}

void ReadChanges(Machine& m, const BoardNode& e, int64_t atMs) {
    const BoardNode id = e.At("device");
    ChipModel* chip = FindChip(m, id);
    if (!e.Has("inputs") && !e.Has("registers"))
        e.Fail("a device entry needs \"inputs\" or \"registers\"");
    TimelineEntry base;
    base.atMs = atMs;
    base.deviceId = id.String();
    base.device = chip;
    if (e.Has("inputs")) {
        e.At("inputs").ForEachMember([&](const std::string& name, const BoardNode& v) {
            TimelineEntry t = base;
            t.kind = TimelineEntry::Kind::Input;
            t.input = name;
            t.value = v.Number();
            // An input the chip lacks is reported when the entry is reached; one it
            // has must take a value it can show.
            if (chip->Showable(name))
                CheckShowable(v, *chip, "device \"" + id.String() + "\"", name, t.value);
            m.timeline.push_back(t);
        });
    }
    if (e.Has("registers")) {
        e.At("registers").ForEachMember([&](const std::string& key, const BoardNode& v) {
            int64_t reg = 0;
            // The range is tested before the narrowing below, where 0x10000 would wrap to register
            // 0.
            if (!ParseIntegerText(key, reg) || reg < 0 || reg > 0xFFFF)
                v.Fail("not a register number");
            TimelineEntry t = base;
            t.kind = TimelineEntry::Kind::Register;
            t.reg = static_cast<uint16_t>(reg);
            t.value = v.U8();
            m.timeline.push_back(t);
        });
    }
}

void ReadEntry(Machine& m, const BoardNode& e) {
    e.Only({"at", "device", "inputs", "registers", "event"});
    const int64_t atMs = e.At("at").Integer(0, kLongestRunSeconds) * 1000;
    if (e.Has("event")) {
        if (e.Has("device"))
            e.Fail("an entry is either an \"event\" or a \"device\" change");
        const BoardNode ev = e.At("event");
        TimelineEntry t;
        t.atMs = atMs;
        if (ev.String() == "suspend") {
            t.kind = TimelineEntry::Kind::Suspend;
        } else if (ev.String() == "resume") {
            t.kind = TimelineEntry::Kind::Resume;
        } else {
            ev.Fail("an event is \"suspend\" or \"resume\"");
        }
        m.timeline.push_back(t);
        return;
    }
    ReadChanges(m, e, atMs);
}

}  // namespace

void ReadTimeline(Machine& m, const BoardNode& top) {
    // Read before the early return, since sleep requests use it on boards without a timeline too.
    m.suspendSeconds = static_cast<int>(top.IntegerOr("suspend_seconds", 10, 0, 86400));
    if (!top.Has("timeline"))
        return;
    top.At("timeline").ForEachElement([&](const BoardNode& e) { ReadEntry(m, e); });
    // Entries of one moment keep the order they were read in, so a suspend listed before a change
    // at the same second still comes first.
    std::stable_sort(
        m.timeline.begin(), m.timeline.end(),
        [](const TimelineEntry& a, const TimelineEntry& b) { return a.atMs < b.atMs; });
}

}  // namespace kelvora::sim

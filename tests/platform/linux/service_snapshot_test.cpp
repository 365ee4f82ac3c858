// A client reads the service's snapshot (the one-shot report's JSON) without
// allocating, and takes nothing else for one.
#include "platform/linux/service_snapshot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/once_snapshot.h"
#include "app/start_up.h"
#include "hw/io_driver.h"
#include "monitor/channel_tests.h"
#include "monitor/refresh.h"
#include "support/allocation_counter.h"
#include "support/sim_system.h"

namespace kelvora::linux_platform {
namespace {

// The demo board's reading as the service publishes it.
struct DemoSnapshot {
    // The order matters: the driver is opened and start-up run through its Limits step before the
    // readings are refreshed, and the channel tests then judge those readings. Formatting comes
    // last so that the text holds the results.
    DemoSnapshot() : s("demo") {
        EXPECT_EQ(OpenIoDriver(*s), 1);
        StartUpThrough(*s, StartUpStep::Limits);
        RefreshVoltsAndFans(*s);
        RefreshTemps(*s);
        EvaluateChannelTests(*s, false);
        // An owned copy, so the text stays as it was when a test formats into the buffer again.
        text = std::string(FormatOnceSnapshot(*s, buffer));
    }
    // The text with the first `from` after `after` replaced by `to`.
    std::string With(const std::string& after, const std::string& from,
                     const std::string& to) const {
        // The search starts at the beginning of `after`, so `from` may be the same string, as when
        // channel 2 is renumbered. If `after` is missing, the inner find gives npos and the outer
        // one then finds nothing either, so the one check below covers both.
        std::string t = text;
        const size_t at = t.find(from, t.find(after));
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    }
    test::SimSystem s;
    OnceSnapshotBuffer buffer;
    std::string text;
};

// The label's length is kept beside its bytes, so the view does not depend on a terminator. It
// points into the channel and is valid only while that lives.
std::string_view LabelOf(const ServiceChannel& c) {
    return {c.label, c.labelSize};
}

// The expected values come from the same System the text was formatted from, so a mismatch means
// that formatting and parsing disagree.
TEST(ServiceSnapshot, TheServicesValuesLabelsAndChannelsAreRead) {
    DemoSnapshot demo;
    const System& s = *demo.s;
    ServiceSnapshot snap;
    ASSERT_TRUE(ParseServiceSnapshot(demo.text, snap)) << demo.text;
    EXPECT_EQ(std::string_view(snap.chip, snap.chipSize), "W83782D");
    for (int i = 0; i < kVoltChannelCount; ++i) {
        EXPECT_EQ(snap.volt[i].value, s.readings.volt[i]) << i;  // exactly: shortest digits
        EXPECT_EQ(snap.volt[i].present, s.source->Has(ChannelKind::Volt, i)) << i;
        EXPECT_EQ(LabelOf(snap.volt[i]), s.settings.VoltNames[i]) << i;
        EXPECT_TRUE(snap.volt[i].hasNominal);
    }
    for (int k = 0; k < kTempChannelCount; ++k) {
        EXPECT_EQ(snap.temp[k].value, s.readings.temp[k]) << k;
        // For a temperature, presence follows the sensor setting: zero means the channel has no
        // source.
        EXPECT_EQ(snap.temp[k].present, s.settings.TempSensor[k] != 0) << k;
    }
    for (int f = 0; f < kFanChannelCount; ++f) {
        EXPECT_EQ(snap.fan[f].value, s.readings.fan[f]) << f;
        EXPECT_EQ(snap.fan[f].present, s.settings.fanPresent[f]) << f;
        EXPECT_EQ(LabelOf(snap.fan[f]), s.settings.FanLabelText[f]) << f;
    }
    EXPECT_FALSE(snap.temp[3].present) << "the demo board's fourth temperature has no source";
}

// Channels the service could not read (a bus lock held past its tries) reach the
// client as channels that are not there, never as the values they show meanwhile.
TEST(ServiceSnapshot, ChannelsTheServiceDidNotReadAreNotThere) {
    DemoSnapshot demo;
    System& s = *demo.s;
    s.readings.unread.temp[1] = true;
    s.readings.unread.volt[2] = true;
    s.readings.unread.fan[0] = true;
    // The flags were set after the fixture made its text, so the snapshot must be formatted again;
    // demo.text still shows these channels as read.
    const std::string text(FormatOnceSnapshot(s, demo.buffer));
    ServiceSnapshot snap;
    ASSERT_TRUE(ParseServiceSnapshot(text, snap)) << text;
    EXPECT_FALSE(snap.temp[1].present) << text;
    EXPECT_FALSE(snap.volt[2].present) << text;
    EXPECT_FALSE(snap.fan[0].present) << text;
    // The neighbours of the unread channels stay present, so one flag must not take away a whole
    // group.
    EXPECT_TRUE(snap.temp[0].present);
    EXPECT_TRUE(snap.volt[3].present);
}

TEST(ServiceSnapshot, EscapesNullsAndLongLabels) {
    DemoSnapshot demo;
    // One snapshot takes all three parses in turn, so the later checks also show that a new label
    // replaces the longer or shorter one before it.
    ServiceSnapshot snap;
    // A null value (no finite number) is a channel not there.
    ASSERT_TRUE(ParseServiceSnapshot(
        demo.With("\"channel\": 4", "\"value\": 5.02656", "\"value\": null"), snap));
    EXPECT_FALSE(snap.volt[4].present);
    EXPECT_TRUE(snap.volt[3].present);
    // Escapes decode to UTF-8; a label too long is cut between characters.
    ASSERT_TRUE(
        ParseServiceSnapshot(demo.With("\"fans\"", "\"label\": \"CPU\"",
                                       "\"label\": \"L\\u00fc\\\"f\\\\ter \\ud83c\\udf00\\t\""),
                             snap));
    EXPECT_EQ(LabelOf(snap.fan[0]), "L\xC3\xBC\"f\\ter \xF0\x9F\x8C\x80\t");
    std::string longLabel(kServiceLabelBytes - 1, 'x');
    longLabel += "\xC3\xBC";  // one byte of it would fit
    ASSERT_TRUE(ParseServiceSnapshot(
        demo.With("\"fans\"", "\"label\": \"CPU\"", "\"label\": \"" + longLabel + "\""), snap));
    // The two-byte character is dropped whole, since keeping its first byte alone would leave
    // invalid UTF-8.
    EXPECT_EQ(LabelOf(snap.fan[0]), std::string(kServiceLabelBytes - 1, 'x'));
}

TEST(ServiceSnapshot, WhatIsNoSnapshotIsRefused) {
    DemoSnapshot demo;
    const std::string t = demo.text;
    // Beyond cut-off text and trailing bytes, each altered case breaks one thing: a repeated
    // channel number, a value of the wrong type, a renamed key, a number too large for a double
    // (1e999), or a form JSON does not have, such as NaN, +4500, \x41 or a raw line break in a
    // string. A high surrogate without its partner and 200 opening brackets in place of a label
    // are refused too.
    const std::string cases[] = {
        "",
        "{",
        "[]",
        "{}",
        "not json",
        t.substr(0, t.size() / 2),
        t + "x",
        t + "{}",
        demo.With("\"channel\": 2", "\"channel\": 2", "\"channel\": 3"),
        demo.With("\"channel\": 2", "\"value\": 5.05344", "\"value\": \"5.05\""),
        demo.With("\"channel\": 2", "\"value\": 5.05344", "\"volts\": 5.05344"),
        demo.With("\"temperatures\"", "\"celsius\": 36.0", "\"celsius\": 1e999"),
        demo.With("\"temperatures\"", "\"celsius\": 36.0", "\"celsius\": NaN"),
        demo.With("\"fans\"", "\"label\": \"CPU\"", "\"label\": \"\\x41\""),
        demo.With("\"fans\"", "\"label\": \"CPU\"", "\"label\": \"\\ud83c\""),
        demo.With("\"fans\"", "\"label\": \"CPU\"", "\"label\": \"a\nb\""),
        demo.With("\"fans\"", "\"label\": \"CPU\"", "\"label\": " + std::string(200, '[')),
        demo.With("\"fans\"", "\"rpm\": 4500", "\"rpm\": +4500"),
        demo.With("\"fans\"", "\"present\": true", "\"present\": 1"),
        demo.With("\"units\"", "\"voltages\"", "\"voltage\""),
        demo.With("\"fans\"", "[", "[\n    {\"channel\": 0, \"rpm\": 1},"),
    };
    for (const std::string& c : cases) {
        // A fresh snapshot for each case. Only the refusal is checked, not what a refused parse
        // leaves behind in it.
        ServiceSnapshot snap;
        EXPECT_FALSE(ParseServiceSnapshot(c, snap)) << c.substr(0, 200);
    }
}

TEST(ServiceSnapshot, ReadingASnapshotAllocatesNothing) {
    DemoSnapshot demo;
    static ServiceSnapshot snap;
    bool read = false;
    size_t allocations = 0;
    {
        // The counter lives just around the parse: the demo's strings are built before it, and the
        // count is taken before the checks, whose own allocations must not be included.
        test::AllocationCounter counter;
        read = ParseServiceSnapshot(demo.text, snap);
        allocations = counter.Count();
    }
    EXPECT_TRUE(read);
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace kelvora::linux_platform

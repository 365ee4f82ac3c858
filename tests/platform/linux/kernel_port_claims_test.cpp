/*
 * Checks which kernel driver is reported as holding a range of I/O ports, using recorded kernel
 * trees in place of the running system's. A table of cases drives one parameterised test: each row
 * names a tree, a port span and perhaps a PCI function, and the test compares the claim that comes
 * back with the row. Two plain tests stand beside it, one for when the port list is read and one
 * for how the root of the kernel tree is chosen from an environment value.
 */
#include "platform/linux/kernel_port_claims.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/linux/kernel_root.h"
#include "support/test_names.h"

namespace kelvora::linux_platform {
namespace {

// The path is built by joining strings and is not checked for existence, so a misspelt tree name
// shows up only in what the claims then say. It ends without a slash, which is why a caller
// appends "/proc/ioports" with a leading one.
std::string Tree(const std::string& name) {
    return std::string(KELVORA_TEST_DIR) + "/fixtures/kernel/" + name;
}

using State = PortClaim::State;

// The rows below fill this struct by position, so a field added or moved here must be added or
// moved in each row too. Two neighbouring strings, such as name and tree, could be swapped without
// the compiler noticing.
struct Case {
    std::string name;
    std::string tree;
    // Rows give the first and the last port, both included: {0x290, 0x297} is eight ports and
    // {0x2E, 0x2F} is two.
    PortSpan span;
    // With no value the lookup gets a null pointer and has only the span to go by; with one it can
    // also go by the PCI function.
    std::optional<PciPlace> place;
    State state;
    std::string driver;
    // Independent of which driver holds the ports: piix4_smbus is expected with false on the QEMU
    // tree and with true on piix4-w83781d.
    bool hwmon;
};

// It adds no state or set-up; it exists to tie the row type to the test below.
class KernelPortClaimsOnTrees : public ::testing::TestWithParam<Case> {};

TEST_P(KernelPortClaimsOnTrees, NameTheHolder) {
    const Case& c = GetParam();
    // A new object for each row, so nothing read from one tree can colour the answer for another.
    KernelPortClaims claims(Tree(c.tree));
    // The optional becomes a pointer into the row itself, which outlives the call, so no copy of
    // the place is needed.
    const PortClaim got = claims.Holder(c.span, c.place ? &*c.place : nullptr);
    // These checks do not stop at the first mismatch, so one failing run shows the state, the
    // driver and the sensor flag together.
    EXPECT_EQ(got.state, c.state);
    EXPECT_EQ(got.driver, c.driver);
    EXPECT_EQ(got.hwmonSensors, c.hwmon);
    // The reason is checked just for the unknown state, and as a substring, so text around it may
    // change without breaking the test. On failure the whole reason is printed.
    if (c.state == State::Unknown) {
        EXPECT_NE(got.why.find("/proc/ioports cannot be read"), std::string::npos) << got.why;
    }
}

constexpr PciPlace kQemuPm{0, 1, 3};
// Used with two trees: piix4_smbus holds the function in both, but hwmon devices are expected in
// piix4-w83781d and not in no-proc.
constexpr PciPlace kDemoPm{0, 7, 3};
// Also used with two trees, and the answer turns on the port list: Free in ich-it87-hidden,
// Unknown in no-proc.
constexpr PciPlace kIchSmbus{0, 0x1F, 3};

// Rows are best read in groups that change one thing. Ports 0x700 to 0x707 are Held by piix4_smbus
// with or without the PCI function, yet Free in the tree that lacks the driver, so a region named
// after a function alone does not count. In no-proc, 0x290 is Unknown while a function with a
// bound driver is still Held. Row names become part of the test names, so they must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Trees, KernelPortClaimsOnTrees,
                         ::testing::Values(Case{"QemuSmbusHostByItsFunction",
                                                "qemu-piix4",
                                                {0x700, 0x707},
                                                kQemuPm,
                                                State::Held,
                                                "piix4_smbus",
                                                false},
                                           Case{"QemuSmbusHostByIoports",
                                                "qemu-piix4",
                                                {0x700, 0x707},
                                                std::nullopt,
                                                State::Held,
                                                "piix4_smbus",
                                                false},
                                           Case{"QemuWithoutTheDriverTheFunctionsRegionIsNoClaim",
                                                "qemu-piix4-no-driver",
                                                {0x700, 0x707},
                                                kQemuPm,
                                                State::Free,
                                                "",
                                                false},
                                           Case{"QemuIsaBaseIsFree",
                                                "qemu-piix4",
                                                {0x290, 0x297},
                                                std::nullopt,
                                                State::Free,
                                                "",
                                                false},
                                           Case{"QemuConfigurationPortsAreNoClaim",
                                                "qemu-piix4",
                                                {0xCF8, 0xCFF},
                                                std::nullopt,
                                                State::Free,
                                                "",
                                                false},
                                           Case{"QemuAcpiBlocksAreNoClaim",
                                                "qemu-piix4",
                                                {0x600, 0x63F},
                                                std::nullopt,
                                                State::Free,
                                                "",
                                                false},
                                           Case{"QemuNestedDriverUnderAFunctionsRegion",
                                                "qemu-piix4",
                                                {0x1F0, 0x1F7},
                                                std::nullopt,
                                                State::Held,
                                                "ata_piix",
                                                false},
                                           Case{"HiddenAddressesSmbusHostByItsFunction",
                                                "qemu-piix4-hidden",
                                                {0x700, 0x707},
                                                kQemuPm,
                                                State::Held,
                                                "piix4_smbus",
                                                false},
                                           Case{"HiddenAddressesNoMonitorDriverListed",
                                                "qemu-piix4-hidden",
                                                {0x290, 0x297},
                                                std::nullopt,
                                                State::Free,
                                                "",
                                                false},
                                           Case{"DemoChipByW83781d",
                                                "piix4-w83781d",
                                                {0x290, 0x297},
                                                std::nullopt,
                                                State::Held,
                                                "w83781d",
                                                true},
                                           Case{"DemoSmbusHostWithHwmonDevices",
                                                "piix4-w83781d",
                                                {0x5000, 0x5007},
                                                kDemoPm,
                                                State::Held,
                                                "piix4_smbus",
                                                true},
                                           Case{"DemoSuperIoPortsAreFree",
                                                "piix4-w83781d",
                                                {0x2E, 0x2F},
                                                std::nullopt,
                                                State::Free,
                                                "",
                                                false},
                                           Case{"HiddenIt87ByItsPlatformDevice",
                                                "ich-it87-hidden",
                                                {0x290, 0x297},
                                                std::nullopt,
                                                State::Held,
                                                "it87",
                                                true},
                                           Case{"HiddenIt87MayHoldTheSuperIoPorts",
                                                "ich-it87-hidden",
                                                {0x2E, 0x2F},
                                                std::nullopt,
                                                State::Held,
                                                "it87",
                                                true},
                                           Case{"HiddenUnboundSmbusFunctionIsFree",
                                                "ich-it87-hidden",
                                                {0xE000, 0xE007},
                                                kIchSmbus,
                                                State::Free,
                                                "",
                                                false},
                                           Case{"NoProcIsaBaseUnknown",
                                                "no-proc",
                                                {0x290, 0x297},
                                                std::nullopt,
                                                State::Unknown,
                                                "",
                                                false},
                                           Case{"NoProcBoundFunctionHeld",
                                                "no-proc",
                                                {0x5000, 0x5007},
                                                kDemoPm,
                                                State::Held,
                                                "piix4_smbus",
                                                false},
                                           Case{"NoProcUnboundFunctionUnknown",
                                                "no-proc",
                                                {0xE000, 0xE007},
                                                kIchSmbus,
                                                State::Unknown,
                                                "",
                                                false}),
                         test::CaseName{});

// /proc/ioports is read when the object is made: the tree may go away (or the process
// lose the capability that shows the addresses) before start-up asks.
TEST(KernelPortClaims, KeepWhatIoportsSaidWhenTheyWereMade) {
    const std::string copy = ::testing::TempDir() + "/kelvora-kernel-tree";
    // A run that ended early may have left the tree behind, and copy_file without an overwrite
    // option fails when its target exists. Removing a path that is not there is no error.
    std::filesystem::remove_all(copy);
    // Makes the tree's top directory and proc in one call; copy_file would not create them.
    std::filesystem::create_directories(copy + "/proc");
    // Only the port list is copied, so the answer below cannot come from any other file of the
    // tree.
    std::filesystem::copy_file(Tree("piix4-w83781d") + "/proc/ioports", copy + "/proc/ioports");
    KernelPortClaims claims(copy);
    // Must stay between making the object and asking it: the removal is what shows that the lookup
    // does not go back to the file.
    std::filesystem::remove_all(copy);
    const PortClaim got = claims.Holder({0x290, 0x297}, nullptr);
    // A list read only at this point would be gone, and the expected answer would then be like the
    // Unknown of the no-proc row for the same ports.
    EXPECT_EQ(got.state, State::Held);
    EXPECT_EQ(got.driver, "w83781d");
}

// The first two rows share the path /tmp/tree and differ just in the secure flag: with false the
// path comes back as the root, with true there is none.
TEST(KernelRoot, IsTakenFromTheVariableUnlessStartedWithMorePrivilege) {
    struct RootCase {
        const char* variable;
        bool secure;
        // Comparing optionals keeps "no root" apart from a root that holds some string, whatever
        // that string is.
        std::optional<std::string> root;
    } cases[] = {
        {"/tmp/tree", false, "/tmp/tree"},
        {"/tmp/tree", true, std::nullopt},
        {"", false, std::nullopt},
        {nullptr, false, std::nullopt},
    };
    // The failure message shows "-" for the null row, so it can be told from the others.
    for (const RootCase& c : cases)
        EXPECT_EQ(KernelRootFrom(c.variable, c.secure), c.root) << (c.variable ? c.variable : "-");
}

}  // namespace
}  // namespace kelvora::linux_platform

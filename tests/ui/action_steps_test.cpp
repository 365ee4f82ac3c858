// The scripted user steps of --actions: what each step says, and the one-line
// refusal, naming the step, of a file that says something else.
#include "ui/render/action_steps.h"
#include "support/test_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kelvora {
namespace {

// A refusal is reported here with its text but does not stop the caller, since ASSERT_TRUE cannot
// be used in a function that returns a value. Tests that index the result therefore assert its
// size first.
std::vector<ActionStep> Read(const std::string& json) {
    std::vector<ActionStep> steps;
    std::string error;
    EXPECT_TRUE(ReadActionSteps(json, steps, error)) << error;
    return steps;
}

TEST(ActionSteps, EveryKindOfStepWithItsValue) {
    const std::vector<ActionStep> s = Read(R"([
        {"tray": "left-click"},
        {"tray": "right-click", "command": 40019},
        {"tray": "right-click"},
        {"command": 40026, "at": 12.5},
        {"click": 1010},
        {"key": "Escape"},
        {"key": "Tab"},
        {"answer": "cancel", "at": 20},
        {"answer": "ok"},
        {"key": "Down"},
        {"key": "Left"}
    ])");
    ASSERT_EQ(s.size(), 11u);
    EXPECT_EQ(s[0].kind, StepKind::TrayLeftClick);
    EXPECT_EQ(s[1].kind, StepKind::TrayRightClick);
    EXPECT_TRUE(s[1].hasId);
    EXPECT_EQ(s[1].id, 40019);
    // A right click may come without a "command"; hasId tells the two apart, so id has a meaning
    // for a tray step only when it is set.
    EXPECT_FALSE(s[2].hasId);
    EXPECT_EQ(s[3].kind, StepKind::Command);
    EXPECT_EQ(s[3].id, 40026);
    // "at" is written in seconds and held in milliseconds: 12.5 becomes 12500.
    EXPECT_EQ(s[3].atMs, 12500);
    // A step without "at" has no time at all, which is not the same as time 0. Such steps may
    // stand between timed ones, as here between 12.5 and 20.
    EXPECT_FALSE(s[4].atMs.has_value());
    EXPECT_EQ(s[4].kind, StepKind::Click);
    EXPECT_EQ(s[4].id, 1010);
    EXPECT_EQ(s[5].key, StepKey::Escape);
    EXPECT_EQ(s[6].key, StepKey::Tab);
    EXPECT_EQ(s[7].kind, StepKind::Answer);
    EXPECT_FALSE(s[7].answerOk);
    EXPECT_EQ(s[7].atMs, 20000);
    EXPECT_TRUE(s[8].answerOk);
    // Steps are numbered from 1, as in the messages, so index 8 is step 9.
    EXPECT_EQ(s[8].number, 9);
    EXPECT_EQ(s[9].key, StepKey::Down);
    EXPECT_EQ(s[10].key, StepKey::Left);
    // The name is the number and the step's own JSON written without spaces, the form the refusals
    // below quote.
    EXPECT_EQ(StepName(s[4]), "step 5 {\"click\":1010}");
    // An empty array is a valid script of no steps, not a refusal.
    EXPECT_TRUE(Read("[]").empty());
}

TEST(ActionSteps, ThePropertySheetsStepsWithTheirValues) {
    const std::vector<ActionStep> s = Read(R"([
        {"page": 4},
        {"spin": 1065, "steps": 3},
        {"spin": 1067, "steps": -2, "at": 1},
        {"type": 1132, "text": "V\u00e9 \u03a9"},
        {"type": 1133, "text": ""},
        {"select": 1121, "item": 2},
        {"browse": 1130, "file": "/usr/local/bin/alarm"},
        {"browse": 1131, "file": "cancel"},
        {"sheet": "ok"},
        {"sheet": "cancel"}
    ])");
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s[0].kind, StepKind::Page);
    EXPECT_EQ(s[0].count, 4);
    EXPECT_EQ(s[1].kind, StepKind::Spin);
    EXPECT_EQ(s[1].id, 1065);
    EXPECT_EQ(s[1].count, 3);
    // The sign is kept, so a spin can go either way; a count of 0 is refused, see SpinNoSteps.
    EXPECT_EQ(s[2].count, -2);
    EXPECT_EQ(s[2].atMs, 1000);
    EXPECT_EQ(s[3].kind, StepKind::Type);
    EXPECT_EQ(s[3].id, 1132);
    EXPECT_EQ(s[3].value, "V\xC3\xA9 \xCE\xA9") << "UTF-8 as written";
    EXPECT_EQ(s[4].value, "");
    EXPECT_EQ(s[5].kind, StepKind::Select);
    EXPECT_EQ(s[5].id, 1121);
    EXPECT_EQ(s[5].count, 2);
    EXPECT_EQ(s[6].kind, StepKind::Browse);
    EXPECT_EQ(s[6].id, 1130);
    EXPECT_EQ(s[6].value, "/usr/local/bin/alarm");
    EXPECT_EQ(s[7].kind, StepKind::Browse);
    // An empty "file" is itself refused (BrowseEmptyPath), so an empty value can stand for
    // "cancel" without being taken for a path.
    EXPECT_EQ(s[7].value, "") << "a cancelled dialog chooses no file";
    EXPECT_EQ(s[8].kind, StepKind::Sheet);
    EXPECT_TRUE(s[8].answerOk);
    EXPECT_FALSE(s[9].answerOk);
}

// One input that must be refused. The name becomes the test's name through CaseName, and the
// message is only a part of the expected error, so a case can pin the step's prefix, the reason or
// both.
struct Refusal {
    const char* name;
    const char* json;
    const char* message;
};

// GoogleTest finds this function by the type of its argument, so it has to stay in the namespace
// of Refusal. Without it a case would be printed as raw bytes, here pointer values that can change
// from run to run.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class RefusedSteps : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedSteps, AreRefusedInOneLineNamingTheStep) {
    // One step is put in beforehand so that a reader which clears the list, or appends good steps
    // before it meets the bad one, shows up in the size checked at the end.
    std::vector<ActionStep> steps{ActionStep{}};
    std::string error;
    EXPECT_FALSE(ReadActionSteps(GetParam().json, steps, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    // Where char is signed, a byte from 0x80 up is negative and fails this check too, so there the
    // messages must be plain ASCII.
    for (const char c : error)
        EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "a control character in: " << error;
    EXPECT_EQ(steps.size(), 1u) << "the steps given are left as they were";
}

// Some cases sit on a limit: 1e400 is beyond a double and fails as JSON, before any step is looked
// at, and 4294967296 is one more than 32 bits hold. TimeBackwards has an untimed step between 9
// and 8, so a time is compared with the last one given, not just with the step directly ahead. Its
// message also shows that a quoted step lists "at" before "click", whatever their order in the
// file.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSteps,
    ::testing::Values(
        Refusal{"NotJson", "[{\"click\": 1010", "not valid JSON"},
        Refusal{"NumberBeyondADouble", "[{\"click\": 1010, \"at\": 1e400}]", "not valid JSON"},
        Refusal{"NotAnArray", "{\"click\": 1010}", "the steps are a JSON array"},
        Refusal{"NotAnObject", "[{\"click\": 1010}, 5]", "step 2 5: a step is an object"},
        Refusal{"NoAction", "[{\"at\": 3}]", "step 1 {\"at\":3}: names no action"},
        Refusal{"UnknownTrayClick", "[{\"tray\": \"double-click\"}]",
                "\"tray\" is \"left-click\" or \"right-click\""},
        Refusal{"LeftClickWithACommand", "[{\"tray\": \"left-click\", \"command\": 40021}]",
                "a left click chooses no \"command\""},
        Refusal{"ControlNotANumber", "[{\"click\": \"1010\"}]", "\"click\" needs a whole number"},
        Refusal{"ControlNotWhole", "[{\"click\": 10.5}]", "\"click\" needs a whole number"},
        Refusal{"CommandTooLarge", "[{\"command\": 4294967296}]",
                "\"command\" needs a whole number"},
        Refusal{"UnknownKey", "[{\"key\": \"F1\"}]", "\"key\" is \"Enter\""},
        Refusal{"UnknownAnswer", "[{\"answer\": \"yes\"}]", "\"answer\" is \"ok\" or \"cancel\""},
        Refusal{"TwoActions", "[{\"click\": 1010, \"key\": \"Tab\"}]",
                "\"key\" does not go with \"click\""},
        Refusal{"UnknownField", "[{\"click\": 1010, \"twice\": true}]",
                "\"twice\" does not go with \"click\""},
        Refusal{"NegativeTime", "[{\"click\": 1010, \"at\": -1}]", "\"at\" needs a number"},
        Refusal{"TimeAsText", "[{\"click\": 1010, \"at\": \"5\"}]", "\"at\" needs a number"},
        Refusal{"TimeBackwards",
                "[{\"click\": 1010, \"at\": 9}, {\"key\": \"Tab\"}, {\"click\": 1011, \"at\": 8}]",
                "step 3 {\"at\":8,\"click\":1011}: \"at\" is before the step ahead of it"},
        Refusal{"PageNotANumber", "[{\"page\": \"2\"}]", "\"page\" needs a whole number"},
        Refusal{"SpinWithoutSteps", "[{\"spin\": 1065}]", "\"spin\" needs \"steps\""},
        Refusal{"SpinNoSteps", "[{\"spin\": 1065, \"steps\": 0}]",
                "\"steps\" needs a whole number other than 0"},
        Refusal{"SpinStepsNotWhole", "[{\"spin\": 1065, \"steps\": 1.5}]",
                "\"steps\" needs a whole number"},
        Refusal{"TypeWithoutText", "[{\"type\": 1132}]", "\"type\" needs \"text\""},
        Refusal{"TypeTextNotAString", "[{\"type\": 1132, \"text\": 5}]", "\"text\" needs a string"},
        Refusal{"SelectWithoutItem", "[{\"select\": 1121}]", "\"select\" needs \"item\""},
        Refusal{"SelectNegativeItem", "[{\"select\": 1121, \"item\": -1}]",
                "\"item\" needs a whole number from 0"},
        Refusal{"BrowseWithoutFile", "[{\"browse\": 1130}]", "\"browse\" needs \"file\""},
        Refusal{"BrowseRelativePath", "[{\"browse\": 1130, \"file\": \"bin/alarm\"}]",
                "\"file\" needs an absolute path or \"cancel\""},
        Refusal{"BrowseEmptyPath", "[{\"browse\": 1130, \"file\": \"\"}]",
                "\"file\" needs an absolute path or \"cancel\""},
        Refusal{"UnknownSheetButton", "[{\"sheet\": \"apply\"}]",
                "\"sheet\" is \"ok\" or \"cancel\""},
        Refusal{"TextWithAClick", "[{\"click\": 1130, \"text\": \"x\"}]",
                "\"text\" does not go with \"click\""},
        // The bytes a message quotes, from the JSON reader or a step's strings, with
        // their control characters escaped.
        Refusal{"ControlCharacterInTheBytesLastRead", "\"%7\x7f", "last read: '\"%7\\x7f'"},
        Refusal{"ControlCharacterInAStepsString", "[{\"key\": \"Tab\x7f\"}]",
                "step 1 {\"key\":\"Tab\\x7f\"}: \"key\" is"}),
    test::CaseName());

// A document nested deeper than steps are is refused before anything walks it: a
// file of half a million nested arrays is one line of refusal, not a stack overflow.
TEST(ActionSteps, RefusesNestingDeeperThanStepsWithoutWalkingIt) {
    // The depth counts the outer array of steps. At 16 the nesting is still allowed and the
    // refusal comes from step 1 being an array; its quoted text ends in the "]]]" looked for. At
    // 17 the nesting itself is refused.
    struct Case {
        size_t depth;
        const char* message;
    } cases[] = {
        {16, "]]]: a step is an object"},
        {17, "the steps nest more than 16 arrays or objects deep"},
        {500000, "the steps nest more than 16 arrays or objects deep"},
    };
    for (const Case& c : cases) {
        std::vector<ActionStep> steps;
        std::string error;
        // The brackets balance, so the text is valid JSON and the refusal cannot come from a
        // syntax error.
        EXPECT_FALSE(
            ReadActionSteps(std::string(c.depth, '[') + std::string(c.depth, ']'), steps, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << c.depth << ": " << error;
    }
}

}  // namespace
}  // namespace kelvora

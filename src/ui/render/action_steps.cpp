/*
 * Turns a JSON text into a list of steps, or into one error line about the first fault.
 * ReadActionSteps parses the text and passes each item to ReadStep, which picks a row of kReaders,
 * refuses fields that row does not allow, then reads the time and the action. The readers report
 * only the fault itself; ReadActionSteps puts the step's name in front.
 */
#include "ui/render/action_steps.h"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

namespace kelvora {

namespace {

using Json = nlohmann::json;

// The latest time a step may name: a hundred years, the longest simulated run.
constexpr double kLatestSeconds = 3155760000.0;

// A number written as 3.0 is a float to the JSON library and is refused. The range is checked in
// 64 bits before narrowing, so 4294967297 fails instead of becoming 1.
bool ReadInt(const Json& value, int& out) {
    if (!value.is_number_integer())
        return false;
    const int64_t v = value.get<int64_t>();
    if (v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

// The step must have `field`, since at() throws when it is missing; callers make sure of that
// first.
bool ReadId(const Json& step, const char* field, ActionStep& out, std::string& why) {
    if (!ReadInt(step.at(field), out.id)) {
        why = std::string("\"") + field + "\" needs a whole number";
        return false;
    }
    out.hasId = true;
    return true;
}

bool ReadTray(const Json& step, ActionStep& out, std::string& why) {
    const Json& click = step.at("tray");
    // A value that is not a string equals neither word and ends at the message below.
    if (click == "left-click") {
        out.kind = StepKind::TrayLeftClick;
        if (step.contains("command")) {
            why = "a left click chooses no \"command\" (a right click shows the menu)";
            return false;
        }
        return true;
    }
    if (click == "right-click") {
        out.kind = StepKind::TrayRightClick;
        // Without a "command" hasId stays false, and the click chooses nothing from the menu.
        return !step.contains("command") || ReadId(step, "command", out, why);
    }
    why = "\"tray\" is \"left-click\" or \"right-click\"";
    return false;
}

bool ReadCommand(const Json& step, ActionStep& out, std::string& why) {
    out.kind = StepKind::Command;
    return ReadId(step, "command", out, why);
}

bool ReadClick(const Json& step, ActionStep& out, std::string& why) {
    out.kind = StepKind::Click;
    return ReadId(step, "click", out, why);
}

struct KeyName {
    const char* name;
    StepKey key;
};
constexpr KeyName kKeys[] = {{"Enter", StepKey::Enter},
                             {"Escape", StepKey::Escape},
                             {"Space", StepKey::Space},
                             {"Tab", StepKey::Tab}};

bool ReadKey(const Json& step, ActionStep& out, std::string& why) {
    out.kind = StepKind::Key;
    for (const KeyName& k : kKeys) {
        if (step.at("key") == k.name) {
            out.key = k.key;
            return true;
        }
    }
    why = "\"key\" is \"Enter\", \"Escape\", \"Space\" or \"Tab\"";
    return false;
}

bool ReadAnswer(const Json& step, ActionStep& out, std::string& why) {
    out.kind = StepKind::Answer;
    const Json& answer = step.at("answer");
    if (answer != "ok" && answer != "cancel") {
        why = "\"answer\" is \"ok\" or \"cancel\"";
        return false;
    }
    out.answerOk = answer == "ok";
    return true;
}

// One kind of step: the field that names it, another field it may carry, and its
// reader. A step is of the first kind whose field it has. New kinds of steps (the
// property sheet's) are new rows.
struct StepReader {
    const char* field;
    const char* alsoTakes;  // null: nothing else
    bool (*read)(const Json& step, ActionStep& out, std::string& why);
};

// The order matters: "tray" stands before "command" because a right click may carry both. The
// other way round, {"tray": "right-click", "command": 5} would be taken for a Command step and
// refused for its "tray".
constexpr StepReader kReaders[] = {
    {"tray", "command", ReadTray}, {"command", nullptr, ReadCommand}, {"click", nullptr, ReadClick},
    {"key", nullptr, ReadKey},     {"answer", nullptr, ReadAnswer},
};

// A step without "at" is fine and leaves atMs empty.
bool ReadAt(const Json& step, ActionStep& out, std::string& why) {
    if (!step.contains("at"))
        return true;
    const Json& at = step.at("at");
    // Anything but a number becomes -1 and fails the range test below, which is written as a
    // negation so that NaN would fail too.
    const double seconds = at.is_number() ? at.get<double>() : -1.0;
    if (!(seconds >= 0.0 && seconds <= kLatestSeconds)) {
        why = "\"at\" needs a number of seconds from 0";
        return false;
    }
    // Rounded to the nearest millisecond: 1.5 gives 1500 and 2.0006 gives 2001.
    out.atMs = std::llround(seconds * 1000.0);
    return true;
}

bool ReadStep(const Json& step, ActionStep& out, std::string& why) {
    if (!step.is_object()) {
        why = "a step is an object such as {\"click\": 1010}";
        return false;
    }
    const StepReader* reader = nullptr;
    for (const StepReader& r : kReaders) {
        if (step.contains(r.field)) {
            reader = &r;
            break;
        }
    }
    if (reader == nullptr) {
        why = "names no action (\"tray\", \"command\", \"click\", \"key\" or \"answer\")";
        return false;
    }
    // This also refuses two actions in one step: {"click": 1010, "key": "Tab"} is read as a click,
    // and "key" does not go with it.
    for (const auto& [name, value] : step.items()) {
        (void)value;
        const bool known = name == reader->field || name == "at" ||
                           (reader->alsoTakes != nullptr && name == reader->alsoTakes);
        if (!known) {
            why = "\"" + name + "\" does not go with \"" + reader->field + "\"";
            return false;
        }
    }
    // The reader runs only after the time was accepted, so `why` holds the first fault.
    return ReadAt(step, out, why) && reader->read(step, out, why);
}

}  // namespace

std::string StepName(const ActionStep& step) {
    return "step " + std::to_string(step.number) + " " + step.text;
}

bool ReadActionSteps(std::string_view json, std::vector<ActionStep>& steps, std::string& error) {
    Json document;
    try {
        document = Json::parse(json);
    } catch (const Json::parse_error& e) {
        // Without the reader's "[json.exception.parse_error.N] " tag.
        const std::string what = e.what();
        const size_t tag = what.find("] ");
        error = "not valid JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2));
        return false;
    }
    if (!document.is_array()) {
        error = "the steps are a JSON array, such as [{\"tray\": \"left-click\"}]";
        return false;
    }
    std::vector<ActionStep> read;
    int64_t latest = 0;
    for (const Json& item : document) {
        ActionStep step;
        step.number = static_cast<int>(read.size()) + 1;
        // An indent of -1 keeps the text on one line, as the error message needs. The replace
        // handler puts a substitute for invalid UTF-8, where the default would throw.
        step.text = item.dump(-1, ' ', false, Json::error_handler_t::replace);
        std::string why;
        if (!ReadStep(item, step, why)) {
            error = StepName(step) + ": " + why;
            return false;
        }
        if (step.atMs) {
            // Compared with the last step that had a time, skipping those without: after 5 s, an
            // untimed step and then 3 s, the third fails as 3000 < 5000. Equal times are allowed.
            if (*step.atMs < latest) {
                error =
                    StepName(step) + ": \"at\" is before the step ahead of it (steps run in order)";
                return false;
            }
            latest = *step.atMs;
        }
        read.push_back(std::move(step));
    }
    // The caller's list is replaced only here, so any failure leaves it as it was.
    steps = std::move(read);
    return true;
}

}  // namespace kelvora

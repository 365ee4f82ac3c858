#include "ui/render/action_steps.h"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "text/escape_controls.h"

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
constexpr KeyName kKeys[] = {{"Enter", StepKey::Enter}, {"Escape", StepKey::Escape},
                             {"Space", StepKey::Space}, {"Tab", StepKey::Tab},
                             {"Up", StepKey::Up},       {"Down", StepKey::Down},
                             {"Left", StepKey::Left},   {"Right", StepKey::Right}};

bool ReadKey(const Json& step, ActionStep& out, std::string& why) {
    out.kind = StepKind::Key;
    for (const KeyName& k : kKeys) {
        if (step.at("key") == k.name) {
            out.key = k.key;
            return true;
        }
    }
    why =
        "\"key\" is \"Enter\", \"Escape\", \"Space\", \"Tab\" or an arrow (\"Up\", \"Down\", "
        "\"Left\", \"Right\")";
    return false;
}

// A step whose field is "ok" or "cancel": a message box's answer, the sheet's buttons.
bool ReadOkOrCancel(const Json& step, const char* field, ActionStep& out, std::string& why) {
    const Json& value = step.at(field);
    if (value != "ok" && value != "cancel") {
        why = std::string("\"") + field + "\" is \"ok\" or \"cancel\"";
        return false;
    }
    out.answerOk = value == "ok";
    return true;
}

bool ReadAnswer(const Json& step, ActionStep& out, std::string& why) {
    out.kind = StepKind::Answer;
    return ReadOkOrCancel(step, "answer", out, why);
}

// A field the step must carry besides the one that names it.
bool Needs(const Json& step, const char* field, const char* with, std::string& why) {
    if (step.contains(field))
        return true;
    why = std::string("\"") + with + "\" needs \"" + field + "\"";
    return false;
}

bool ReadPage(const Json& step, ActionStep& out, std::string& why) {
    out.kind = StepKind::Page;
    if (!ReadInt(step.at("page"), out.count)) {
        why = "\"page\" needs a whole number, 1 to 8";
        return false;
    }
    return true;
}

bool ReadSpin(const Json& step, ActionStep& out, std::string& why) {
    out.kind = StepKind::Spin;
    if (!ReadId(step, "spin", out, why) || !Needs(step, "steps", "spin", why))
        return false;
    if (!ReadInt(step.at("steps"), out.count) || out.count == 0) {
        why = "\"steps\" needs a whole number other than 0 (negative: down)";
        return false;
    }
    return true;
}

bool ReadType(const Json& step, ActionStep& out, std::string& why) {
    out.kind = StepKind::Type;
    if (!ReadId(step, "type", out, why) || !Needs(step, "text", "type", why))
        return false;
    if (!step.at("text").is_string()) {
        why = "\"text\" needs a string";
        return false;
    }
    out.value = step.at("text").get<std::string>();
    return true;
}

bool ReadSelect(const Json& step, ActionStep& out, std::string& why) {
    out.kind = StepKind::Select;
    if (!ReadId(step, "select", out, why) || !Needs(step, "item", "select", why))
        return false;
    if (!ReadInt(step.at("item"), out.count) || out.count < 0) {
        why = "\"item\" needs a whole number from 0";
        return false;
    }
    return true;
}

// A file dialog only ever gives a full path; "cancel", which is none, cancels it.
bool ReadBrowse(const Json& step, ActionStep& out, std::string& why) {
    out.kind = StepKind::Browse;
    if (!ReadId(step, "browse", out, why) || !Needs(step, "file", "browse", why))
        return false;
    const Json& file = step.at("file");
    if (file == kBrowseCancel)
        return true;
    if (!file.is_string() || file.get<std::string>().empty() ||
        file.get<std::string>().front() != '/') {
        why = "\"file\" needs an absolute path or \"cancel\"";
        return false;
    }
    out.value = file.get<std::string>();
    return true;
}

bool ReadSheet(const Json& step, ActionStep& out, std::string& why) {
    out.kind = StepKind::Sheet;
    return ReadOkOrCancel(step, "sheet", out, why);
}

// One kind of step: the field that names it, another field it may carry, and its
// reader. A step is of the first kind whose field it has.
struct StepReader {
    const char* field;
    const char* alsoTakes;  // null: nothing else
    bool (*read)(const Json& step, ActionStep& out, std::string& why);
};

constexpr StepReader kReaders[] = {
    {"tray", "command", ReadTray},   {"command", nullptr, ReadCommand},
    {"click", nullptr, ReadClick},   {"key", nullptr, ReadKey},
    {"answer", nullptr, ReadAnswer}, {"page", nullptr, ReadPage},
    {"spin", "steps", ReadSpin},     {"type", "text", ReadType},
    {"select", "item", ReadSelect},  {"browse", "file", ReadBrowse},
    {"sheet", nullptr, ReadSheet},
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
        why =
            "names no action (\"tray\", \"command\", \"click\", \"key\", \"answer\", "
            "\"page\", \"spin\", \"type\", \"select\", \"browse\" or \"sheet\")";
        return false;
    }
    for (const auto& [name, value] : step.items()) {
        (void)value;
        const bool known = name == reader->field || name == "at" ||
                           (reader->alsoTakes != nullptr && name == reader->alsoTakes);
        if (!known) {
            why = "\"" + name + "\" does not go with \"" + reader->field + "\"";
            return false;
        }
    }
    return ReadAt(step, out, why) && reader->read(step, out, why);
}

}  // namespace

std::string StepName(const ActionStep& step) {
    return "step " + std::to_string(step.number) + " " + step.text;
}

namespace {

// The steps are an array of objects of plain values; a document nested deeper than
// this is refused before any of it is used (writing a step back as text, for its
// messages, goes down one level of the stack per level of nesting).
constexpr int kMostNesting = 16;

bool ReadSteps(std::string_view json, std::vector<ActionStep>& steps, std::string& error) {
    Json document;
    bool tooDeep = false;
    // Whatever lies below the deepest level allowed is dropped as it is read.
    const Json::parser_callback_t nesting = [&tooDeep](int depth, Json::parse_event_t event,
                                                       Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= kMostNesting)
            tooDeep = true;
        return !tooDeep;
    };
    try {
        document = Json::parse(json, nesting);
    } catch (const Json::exception& e) {
        // Without the reader's "[json.exception.parse_error.N] " tag; a number too large
        // for a double (out_of_range) is refused the same way.
        const std::string what = e.what();
        const size_t tag = what.find("] ");
        error = "not valid JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2));
        return false;
    }
    if (tooDeep) {
        error = "the steps nest more than " + std::to_string(kMostNesting) +
                " arrays or objects deep (a step is an object of plain values)";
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
        step.text = item.dump(-1, ' ', false, Json::error_handler_t::replace);
        std::string why;
        if (!ReadStep(item, step, why)) {
            error = StepName(step) + ": " + why;
            return false;
        }
        if (step.atMs) {
            if (*step.atMs < latest) {
                error =
                    StepName(step) + ": \"at\" is before the step ahead of it (steps run in order)";
                return false;
            }
            latest = *step.atMs;
        }
        read.push_back(std::move(step));
    }
    steps = std::move(read);
    return true;
}

}  // namespace

bool ReadActionSteps(std::string_view json, std::vector<ActionStep>& steps, std::string& error) {
    if (ReadSteps(json, steps, error))
        return true;
    // The message quotes the file's bytes (the JSON reader's "last read", a step's
    // strings): a control character in them is shown, not acted on, and the message
    // stays one line.
    error = EscapeControls(error);
    return false;
}

}  // namespace kelvora

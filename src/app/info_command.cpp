#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/detected_json.h"
#include "app/program_platform.h"
#include "app/report_json.h"
#include "app/start_up.h"
#include "hw/io_driver.h"
#include "system.h"
#include "text/text_utf8.h"
#include "ui/info_text.h"
#include "ui/sensor_info_text.h"

namespace kelvora {

namespace {

// One field of the Info page: its section and label on the page, its key in the JSON
// form, and its text (code page 1252).
struct InfoField {
    const char* section;
    const char* label;
    const char* key;
    std::string text;
};

// Port access, then the start-up steps the Info page's fields depend on: through the
// add-on sensors. False when port access cannot be had (the message has been shown).
bool StartUp(System& s) {
    if (OpenIoDriver(s) == 0)
        return false;
    StartUpThrough(s, StartUpStep::AddOnSensors);
    return true;
}

std::vector<InfoField> InfoFields(const System& s) {
    return {
        {"CPU information", "Name", "name", InfoCpuNameText(s.cpu)},
        {"CPU information", "Details", "details", InfoCpuDetailsText(s.cpu)},
        {"System information", "SMBus", "smbus", InfoSmbusText(s.smbusHost)},
        {"System information", "Sensors", "sensors", SensorInfoText(s)},
    };
}

void PrintJson(const System& s, const std::vector<InfoField>& fields) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const InfoField& f : fields)
        j[f.key] = Cp1252ToUtf8(f.text);
    j["detected"] = DetectedJson(s);
    std::fputs(ReportJsonText(j).c_str(), stdout);
}

// The page's layout in text: a heading per section, then "Label  text" lines; a text
// of several lines continues under the first.
void PrintText(const std::vector<InfoField>& fields) {
    std::string section;
    for (const InfoField& f : fields) {
        if (section != f.section) {
            section = f.section;
            std::printf("%s\n", section.c_str());
        }
        const std::string text = Cp1252ToUtf8(f.text);
        const char* label = f.label;
        size_t start = 0;
        do {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::printf("  %-8s %.*s\n", label, static_cast<int>(end - start),
                        text.c_str() + start);
            label = "";
            start = end + 1;
        } while (start < text.size());
    }
}

}  // namespace

// What the Info page shows. Reads the machine and writes no file.
int InfoCommand(const Options& options) {
    auto platform = MakeProgramPlatform(options, RegistryUse::ReadOnly);
    if (platform == nullptr)
        return 1;
    System s(platform->Seams());
    s.noSmbus = options.noSmbus;
    s.forcePorts = options.forcePorts;
    if (!StartUp(s))
        return 1;
    const std::vector<InfoField> fields = InfoFields(s);
    if (options.json) {
        PrintJson(s, fields);
    } else {
        PrintText(fields);
    }
    return 0;
}

}  // namespace kelvora

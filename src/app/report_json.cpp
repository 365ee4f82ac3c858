#include "app/report_json.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace kelvora {

namespace {

using Json = nlohmann::ordered_json;

void AppendExactDouble(double v, std::string& out) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.17g", v);
    out += digits;
}

// Strings, integers and booleans as the library writes them; text it could not write
// as UTF-8 is replaced rather than thrown over.
void AppendScalar(const Json& v, std::string& out) {
    out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendKey(const std::string& key, std::string& out) {
    AppendScalar(Json(key), out);
    out += ": ";
}

// A value on one line: ", " between members and entries, ": " after a key.
void AppendInline(const Json& v, std::string& out) {
    if (v.is_object()) {
        out += '{';
        const char* separator = "";
        for (const auto& [key, member] : v.items()) {
            out += separator;
            AppendKey(key, out);
            AppendInline(member, out);
            separator = ", ";
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        const char* separator = "";
        for (const Json& entry : v) {
            out += separator;
            AppendInline(entry, out);
            separator = ", ";
        }
        out += ']';
    } else if (v.is_number_float()) {
        AppendExactDouble(v.get<double>(), out);
    } else {
        AppendScalar(v, out);
    }
}

// A list of the top object: each entry on a line of its own, indented by two.
void AppendEntriesPerLine(const Json& list, std::string& out) {
    out += '[';
    const char* separator = "";
    for (const Json& entry : list) {
        out += separator;
        out += "\n  ";
        AppendInline(entry, out);
        separator = ",";
    }
    out += ']';
}

}  // namespace

std::string ReportJsonText(const Json& document) {
    std::string out;
    if (!document.is_object()) {
        AppendInline(document, out);
        return out + '\n';
    }
    out += '{';
    const char* separator = "";
    for (const auto& [key, member] : document.items()) {
        out += separator;
        AppendKey(key, out);
        if (member.is_array()) {
            AppendEntriesPerLine(member, out);
        } else {
            AppendInline(member, out);
        }
        separator = ",\n ";
    }
    return out + "}\n";
}

}  // namespace kelvora

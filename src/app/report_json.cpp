#include "app/report_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace kelvora {

namespace {

using Json = nlohmann::ordered_json;

template <typename Integer>
void AppendInteger(Integer v, std::string& out) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

// As printf's "%.17g" writes it, in the C locale whatever the process's locale is.
void AppendExactDouble(double v, std::string& out) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char digits[40];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 17).ptr;
    out.append(digits, end);
}

// Strings as the library writes them (text it could not write as UTF-8 is replaced
// rather than thrown over); integers and booleans as JSON spells them.
void AppendScalar(const Json& v, std::string& out) {
    if (v.is_boolean()) {
        out += v.get<bool>() ? "true" : "false";
    } else if (v.is_number_integer()) {
        AppendInteger(v.get<int64_t>(), out);
    } else if (v.is_number_unsigned()) {
        AppendInteger(v.get<uint64_t>(), out);
    } else {
        out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// A key that needs no escape (the report's own names) goes out as it is.
void AppendKey(const std::string& key, std::string& out) {
    const bool plain = std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
    if (plain) {
        out += '"';
        out += key;
        out += '"';
    } else {
        AppendScalar(Json(key), out);
    }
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

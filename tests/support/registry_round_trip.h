#pragma once
// The registry document's round-trip property, shared by the suite's deterministic
// test and the fuzz target: parse a text, set some values, write it, parse the text
// again; every value set is found as set, and every other value of the text is found
// as it was (or stays unreadable, as it was).
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/regedit_document.h"
#include "platform/linux/registry_file.h"

namespace kelvora::test {

// One value the property sets in the settings key.
struct RegistrySet {
    std::string name;  // without line breaks: a value name lives on one line
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

namespace round_trip {

inline std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

struct Found {
    bool readable = false;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    bool operator==(const Found&) const = default;
};

// Every (key, value name) the document has an entry for, by their lower-case forms,
// with what Find gives for it.
inline std::map<std::pair<std::string, std::string>, Found> Values(
    const linux_platform::RegeditDocument& doc) {
    using Entry = linux_platform::RegeditDocument::Entry;
    std::map<std::pair<std::string, std::string>, Found> out;
    std::string key;
    bool inKey = false;
    for (const Entry& e : doc.Entries()) {
        const std::string name(doc.Name(e));
        if (e.kind == Entry::kKey) {
            key = name;
            inKey = !name.empty();
        } else if (inKey && e.named && (e.kind == Entry::kValue || e.kind == Entry::kDamaged)) {
            Found f;
            f.readable = doc.Find(key, name, f.type, f.data);
            out[{Lower(key), Lower(name)}] = f;
        }
    }
    return out;
}

// The text as a reader reads it that takes the line after every value line ending in
// a backslash into that value, whatever the next line holds: such lines joined, each
// continued line without its backslash and line end, the next one without its
// indentation.
inline std::string JoinedAsContinued(std::string_view text) {
    std::string out;
    bool continuing = false;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl == std::string_view::npos ? text.size() : nl + 1);
        text.remove_prefix(line.size());
        std::string_view body = line;
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
            body.remove_suffix(1);
        std::string_view content = body;
        while (!content.empty() && (content.front() == ' ' || content.front() == '\t'))
            content.remove_prefix(1);
        const bool valueLine =
            !content.empty() && (content.front() == '"' || content.front() == '@');
        if (continuing) {
            body = content;
        } else if (!valueLine) {
            out += line;
            continue;
        }
        std::string_view kept = body;
        while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t'))
            kept.remove_suffix(1);
        continuing = !kept.empty() && kept.back() == '\\';
        if (continuing) {
            out += kept.substr(0, kept.size() - 1);
        } else {
            out += body;
            out += line.substr(body.data() + body.size() - line.data());
        }
    }
    return out;
}

}  // namespace round_trip

// Empty when the property holds for `text` and `sets`; otherwise what broke it.
inline std::string RoundTripFault(std::string_view text, const std::vector<RegistrySet>& sets) {
    using linux_platform::kSettingsKeyPath;
    using linux_platform::RegeditDocument;
    RegeditDocument doc;
    if (!RegeditDocument::Parse(text, doc))
        return {};  // no registry file: it is never rewritten
    const auto before = round_trip::Values(doc);
    std::map<std::string, RegistrySet> last;  // by lower-case name: the last set counts
    for (const RegistrySet& s : sets) {
        doc.Set(kSettingsKeyPath, s.name, s.type, s.data);
        last[round_trip::Lower(s.name)] = s;
    }
    const std::string written = doc.Text();
    RegeditDocument back;
    if (!RegeditDocument::Parse(written, back))
        return "the written text is no registry file";
    for (const auto& [name, s] : last) {
        round_trip::Found f;
        f.readable = back.Find(kSettingsKeyPath, s.name, f.type, f.data);
        if (!f.readable || f.type != s.type || f.data != s.data)
            return "the value set as \"" + s.name + "\" reads back otherwise";
    }
    const auto after = round_trip::Values(back);
    // The document the values were set in answers every lookup as its text does when
    // read afresh: what it knows of its entries moved with them.
    if (round_trip::Values(doc) != after)
        return "the document answers otherwise than the text it writes";
    for (const auto& [where, found] : after) {
        if (doc.HasKey(where.first) != back.HasKey(where.first))
            return "the document and its text disagree on the key [" + where.first + "]";
    }
    // A text the document rewrote has no backslash that continues nothing: a reader
    // that follows every backslash reads every readable value of it the same.
    if (written != text) {
        RegeditDocument continued;
        if (!RegeditDocument::Parse(round_trip::JoinedAsContinued(written), continued))
            return "a reader that follows every continuation finds no registry file";
        const auto strict = round_trip::Values(continued);
        for (const auto& [where, found] : after) {
            const auto it = strict.find(where);
            if (found.readable && (it == strict.end() || !(it->second == found)))
                return "a reader that follows every continuation reads \"" + where.second +
                       "\" of [" + where.first + "] otherwise";
        }
    }
    const std::string settingsKey = round_trip::Lower(kSettingsKeyPath);
    for (const auto& [where, was] : before) {
        if (where.first == settingsKey && last.count(where.second) != 0)
            continue;
        const auto it = after.find(where);
        if (it == after.end() || !(it->second == was))
            return "the value \"" + where.second + "\" of [" + where.first + "] changed";
    }
    return {};
}

}  // namespace kelvora::test

namespace kelvora::test {

// A fuzzer's bytes as a text and the values to set in it. The first byte gives the
// number of values (its low three bits, at most 7) and whether the text starts with
// the settings key's header (bit 7); each value then takes a name length, the name, a
// type, a data length and the data; the rest is the text.
inline std::pair<std::string, std::vector<RegistrySet>> DecodeRoundTripInput(const uint8_t* bytes,
                                                                             size_t size) {
    size_t at = 0;
    auto next = [&]() -> uint8_t { return at < size ? bytes[at++] : 0; };
    const uint8_t head = next();
    std::vector<RegistrySet> sets(head & 7);
    for (RegistrySet& s : sets) {
        for (size_t n = next() % 24; n > 0 && at < size; --n) {
            const char c = static_cast<char>(next());
            s.name += c == '\n' ? '_' : c;
        }
        static constexpr uint32_t kTypes[4] = {1, 3, 4, 2};
        const uint8_t t = next();
        s.type = t < 4 ? kTypes[t] : t;
        for (size_t n = next() % 40; n > 0 && at < size; --n)
            s.data.push_back(next());
    }
    std::string text;
    if ((head & 0x80) != 0)
        text = "REGEDIT4\n\n[" + std::string(linux_platform::kSettingsKeyPath) + "]\n";
    text.append(reinterpret_cast<const char*>(bytes) + at, size - at);
    return {text, sets};
}

}  // namespace kelvora::test

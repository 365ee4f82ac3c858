#include "platform/linux/regedit_document.h"

#include <cstdio>

namespace kelvora::linux_platform {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
// Editors that save UTF-8 put this byte-order mark before the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr uint32_t kTypeString = 1;
constexpr uint32_t kTypeBinary = 3;
constexpr uint32_t kTypeDword = 4;
// regedit continues a hex list once a line has grown past this many characters.
constexpr size_t kWrapColumn = 76;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameRegistryName(s.substr(0, prefix.size()), prefix);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = FoldAsciiCase(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A hexadecimal number of 1 to `maxDigits` digits making up all of `s`.
bool ParseHex(std::string_view s, size_t maxDigits, uint32_t& out) {
    if (s.empty() || s.size() > maxDigits)
        return false;
    out = 0;
    for (char c : s) {
        const int d = HexDigit(c);
        if (d < 0)
            return false;
        out = out * 16 + static_cast<uint32_t>(d);
    }
    return true;
}

// "xx,xx,...": bytes of one or two hex digits; an empty list is no bytes.
bool ParseHexList(std::string_view s, std::vector<uint8_t>& out) {
    out.clear();
    s = Trim(s);
    if (s.empty())
        return true;
    while (true) {
        const size_t comma = s.find(',');
        uint32_t b = 0;
        if (!ParseHex(Trim(s.substr(0, comma)), 2, b))
            return false;
        out.push_back(static_cast<uint8_t>(b));
        if (comma == std::string_view::npos)
            return true;
        s.remove_prefix(comma + 1);
    }
}

// A quoted string with the escapes \\ and \" at the start of `s`; `s` is left after the
// closing quote.
bool ParseQuoted(std::string_view& s, std::string& out) {
    out.clear();
    if (s.empty() || s.front() != '"')
        return false;
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return true;
        }
        if (c == '\\') {
            if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"'))
                return false;
            ++i;
        }
        out.push_back(s[i]);
    }
    return false;
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// The data part of a value entry (after the '='), continuations already joined.
bool ParseData(std::string_view s, uint32_t& type, std::vector<uint8_t>& data) {
    s = Trim(s);
    if (!s.empty() && s.front() == '"') {
        std::string text;
        if (!ParseQuoted(s, text) || !Trim(s).empty())
            return false;
        type = kTypeString;
        data.assign(text.begin(), text.end());
        data.push_back(0);
        return true;
    }
    if (StartsWithNoCase(s, "dword:")) {
        uint32_t v = 0;
        if (!ParseHex(Trim(s.substr(6)), 8, v))
            return false;
        type = kTypeDword;
        data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
        return true;
    }
    if (StartsWithNoCase(s, "hex:")) {
        type = kTypeBinary;
        return ParseHexList(s.substr(4), data);
    }
    if (StartsWithNoCase(s, "hex(")) {
        const size_t close = s.find("):");
        if (close == std::string_view::npos || !ParseHex(s.substr(4, close - 4), 8, type))
            return false;
        return ParseHexList(s.substr(close + 2), data);
    }
    return false;
}

// The physical lines of `text`, each with its line end.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        const size_t len = nl == std::string_view::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(0, len));
        text.remove_prefix(len);
    }
    return lines;
}

std::string_view LineEndOf(std::string_view raw) {
    if (raw.size() >= 2 && raw.substr(raw.size() - 2) == "\r\n")
        return "\r\n";
    if (!raw.empty() && raw.back() == '\n')
        return "\n";
    return "";
}

// A line that carries on a hex list: hex digits after the indentation. A line that
// begins a value, a key, a comment or nothing at all is never part of the value
// before it, whatever that value's last line ends with.
bool IsContinuation(std::string_view line) {
    const std::string_view t = Trim(line);
    return !t.empty() && HexDigit(t.front()) >= 0;
}

// A value entry starting at lines[i]: its name, then its data, following the
// continuation lines of a hex list. Advances i past the entry's last line. A list
// whose last line still ends in a backslash (at the end of the file, or before a
// line that is no continuation) ends there.
RegeditDocument::Entry ParseValueEntry(const std::vector<std::string_view>& lines, size_t& i) {
    RegeditDocument::Entry e;
    e.raw = std::string(lines[i]);
    std::string_view rest = Trim(lines[i]);
    if (rest.front() == '@') {
        rest.remove_prefix(1);
        e.named = true;
    } else {
        e.named = ParseQuoted(rest, e.name);
    }
    rest = Trim(rest);
    if (!e.named || rest.empty() || rest.front() != '=')
        return e;
    rest = Trim(rest.substr(1));
    std::string joined(rest);
    if (StartsWithNoCase(rest, "hex")) {
        while (!joined.empty() && joined.back() == '\\') {
            joined.pop_back();
            if (i + 1 >= lines.size() || !IsContinuation(lines[i + 1])) {
                // The list was cut after its comma ("01,02,\"): it ends at the last byte.
                while (!joined.empty() && IsSpace(joined.back()))
                    joined.pop_back();
                if (!joined.empty() && joined.back() == ',')
                    joined.pop_back();
                break;
            }
            ++i;
            e.raw += lines[i];
            joined += Trim(lines[i]);
        }
    }
    if (ParseData(joined, e.type, e.data))
        e.kind = RegeditDocument::Entry::kValue;
    return e;
}

RegeditDocument::Entry ParseEntry(const std::vector<std::string_view>& lines, size_t& i) {
    const std::string_view t = Trim(lines[i]);
    if (!t.empty() && (t.front() == '"' || t.front() == '@'))
        return ParseValueEntry(lines, i);
    RegeditDocument::Entry e;
    e.raw = std::string(lines[i]);
    if (t.empty()) {
        e.kind = RegeditDocument::Entry::kBlank;
    } else if (t.front() == ';') {
        e.kind = RegeditDocument::Entry::kComment;
    } else if (t.front() == '[') {
        // A key line. One that is malformed still ends the key before it: its values
        // belong to a key nobody can name, and are read as nobody's.
        e.kind = RegeditDocument::Entry::kKey;
        if (t.back() == ']' && t.size() > 2)
            e.name = std::string(t.substr(1, t.size() - 2));
    }
    return e;
}

void AppendHexList(std::string& out, const std::vector<uint8_t>& data, std::string_view eol) {
    size_t lineStart = out.rfind('\n');
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    for (size_t i = 0; i < data.size(); ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "%02x", data[i]);
        out += b;
        if (i + 1 == data.size())
            break;
        out += ',';
        if (out.size() - lineStart > kWrapColumn) {
            out += '\\';
            out += eol;
            lineStart = out.size();
            out += "  ";
        }
    }
}

// A REG_SZ goes out as a quoted string when it is one terminated line of text.
bool WritableAsQuoted(const std::vector<uint8_t>& data) {
    if (data.empty() || data.back() != 0)
        return false;
    for (size_t i = 0; i + 1 < data.size(); ++i) {
        if (data[i] == 0 || data[i] == '\r' || data[i] == '\n')
            return false;
    }
    return true;
}

}  // namespace

RegeditDocument::RegeditDocument() {
    Entry header;
    header.kind = Entry::kHeader;
    header.raw = std::string(kHeader) + eol_;
    entries_.push_back(header);
}

bool RegeditDocument::Parse(std::string_view text, RegeditDocument& out) {
    out = RegeditDocument();
    if (text.empty())
        return true;
    const std::vector<std::string_view> lines = SplitLines(text);
    std::string_view first = lines[0];
    if (first.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        first.remove_prefix(kByteOrderMark.size());
    if (Trim(first) != kHeader)
        return false;
    out.entries_[0].raw = std::string(lines[0]);
    if (LineEndOf(lines[0]) == "\r\n")
        out.eol_ = "\r\n";
    for (size_t i = 1; i < lines.size(); ++i)
        out.entries_.push_back(ParseEntry(lines, i));
    out.IndexEntries();
    return true;
}

std::string RegeditDocument::Text() const {
    std::string text;
    for (const Entry& e : entries_)
        text += e.raw;
    return text;
}

bool RegeditDocument::HasKey(std::string_view key) const {
    return keys_.find(key) != keys_.end();
}

void RegeditDocument::IndexEntries() {
    keys_.clear();
    KeyEntries* key = nullptr;  // entries before the first key belong to none
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].kind == Entry::kKey)
            key = &keys_[entries_[i].name];
        IndexEntry(key, static_cast<int>(i));
    }
}

// Entry i, which lies in `key` (null: in no key), as the scan of the file sees it: a
// key line or a value or damaged entry of the key moves the key's end past it; a
// named value or damaged entry is the last one of its name so far.
void RegeditDocument::IndexEntry(KeyEntries* key, int i) {
    const Entry& e = entries_[static_cast<size_t>(i)];
    if (key == nullptr)
        return;
    if (e.kind == Entry::kKey || e.kind == Entry::kValue || e.kind == Entry::kDamaged)
        key->end = i + 1;
    if (e.kind != Entry::kKey && e.named)
        key->last.insert_or_assign(e.name, i);
}

void RegeditDocument::ShiftIndexFrom(int at) {
    for (auto& [name, key] : keys_) {
        if (key.end > at)
            ++key.end;
        for (auto& [value, entry] : key.last) {
            if (entry >= at)
                ++entry;
        }
    }
}

int RegeditDocument::LastEntryOf(std::string_view key, std::string_view name) const {
    const auto k = keys_.find(key);
    if (k == keys_.end())
        return -1;
    const auto v = k->second.last.find(name);
    return v == k->second.last.end() ? -1 : v->second;
}

bool RegeditDocument::Find(std::string_view key, std::string_view name, uint32_t& type,
                           std::vector<uint8_t>& data) const {
    const int i = LastEntryOf(key, name);
    if (i < 0 || entries_[i].kind != Entry::kValue)
        return false;
    type = entries_[i].type;
    data = entries_[i].data;
    return true;
}

int RegeditDocument::EndOfKey(std::string_view key) const {
    const auto k = keys_.find(key);
    return k == keys_.end() ? -1 : k->second.end;
}

void RegeditDocument::AppendKey(std::string_view key) {
    Entry& last = entries_.back();
    if (LineEndOf(last.raw).empty())
        last.raw += eol_;
    if (entries_.back().kind != Entry::kBlank) {
        Entry blank;
        blank.kind = Entry::kBlank;
        blank.raw = eol_;
        entries_.push_back(blank);
    }
    Entry k;
    k.kind = Entry::kKey;
    k.name = std::string(key);
    k.raw = "[" + k.name + "]" + eol_;
    entries_.push_back(k);
    IndexEntry(&keys_[std::string(key)], static_cast<int>(entries_.size()) - 1);
}

void RegeditDocument::Set(std::string_view key, std::string_view name, uint32_t type,
                          const std::vector<uint8_t>& data) {
    Entry v;
    v.kind = Entry::kValue;
    v.name = std::string(name);
    v.named = true;
    v.type = type;
    v.data = data;
    const int i = LastEntryOf(key, name);
    if (i >= 0 && entries_[i].kind == Entry::kValue && entries_[i].type == type &&
        entries_[i].data == data) {
        return;  // already so: the entry keeps its text, as the person wrote it
    }
    if (i >= 0 && entries_[i].kind == Entry::kValue) {
        v.raw = FormatValue(name, type, data, eol_) + std::string(LineEndOf(entries_[i].raw));
        entries_[i] = v;
        return;
    }
    // Absent, or its last entry is damaged: the new entry goes after everything else in
    // the key, so it is the one that counts; the damaged line stays as it was.
    int at = EndOfKey(key);
    if (at < 0) {
        AppendKey(key);
        at = static_cast<int>(entries_.size());
    }
    Entry& before = entries_[at - 1];
    if (LineEndOf(before.raw).empty())
        before.raw += eol_;
    v.raw = FormatValue(name, type, data, eol_) + eol_;
    entries_.insert(entries_.begin() + at, v);
    ShiftIndexFrom(at);
    IndexEntry(&keys_.find(key)->second, at);
}

std::string RegeditDocument::FormatValue(std::string_view name, uint32_t type,
                                         const std::vector<uint8_t>& data, std::string_view eol) {
    std::string out = name.empty() ? "@=" : Quote(name) + "=";
    if (type == kTypeDword && data.size() == 4) {
        const uint32_t v =
            data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
        char b[16];
        std::snprintf(b, sizeof b, "dword:%08x", v);
        return out + b;
    }
    if (type == kTypeString && WritableAsQuoted(data))
        return out +
               Quote(std::string_view(reinterpret_cast<const char*>(data.data()), data.size() - 1));
    if (type == kTypeBinary) {
        out += "hex:";
    } else {
        char b[24];
        std::snprintf(b, sizeof b, "hex(%x):", type);
        out += b;
    }
    AppendHexList(out, data, eol);
    return out;
}

}  // namespace kelvora::linux_platform

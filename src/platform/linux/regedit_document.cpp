#include "platform/linux/regedit_document.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace kelvora::linux_platform {

namespace {

using Entry = RegeditDocument::Entry;
using Span = RegeditDocument::Span;

constexpr std::string_view kHeader = "REGEDIT4";
// Editors that save UTF-8 put this byte-order mark before the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr uint32_t kTypeString = 1;
constexpr uint32_t kTypeBinary = 3;
constexpr uint32_t kTypeDword = 4;
// regedit continues a hex list once a line has grown past this many characters.
constexpr size_t kWrapColumn = 76;
// The index of a document of a few keys and values, before it grows.
constexpr size_t kFirstIndexSlots = 64;

// `prefix` is lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && FoldAsciiCase(s[0]) == prefix[0] &&
           SameRegistryName(s.substr(1, prefix.size() - 1), prefix.substr(1));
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

bool EndsInBackslash(std::string_view line) {
    const std::string_view t = Trim(line);
    return !t.empty() && t.back() == '\\';
}

// The value of each byte as a hex digit, -1 for a byte that is none.
constexpr struct HexDigits {
    constexpr HexDigits() : value() {
        for (int c = 0; c < 256; ++c) {
            value[c] = c >= '0' && c <= '9'   ? static_cast<int8_t>(c - '0')
                       : c >= 'a' && c <= 'f' ? static_cast<int8_t>(c - 'a' + 10)
                       : c >= 'A' && c <= 'F' ? static_cast<int8_t>(c - 'A' + 10)
                                              : int8_t{-1};
        }
    }
    int8_t value[256];
} kHexDigits;

int HexDigit(char c) {
    return kHexDigits.value[static_cast<unsigned char>(c)];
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

// "xx,xx,...": bytes of one or two hex digits, appended to `out`; an empty list is no
// bytes.
bool ParseHexList(std::string_view s, std::string& out) {
    s = Trim(s);
    if (s.empty())
        return true;
    while (true) {
        const size_t comma = s.find(',');
        uint32_t b = 0;
        if (!ParseHex(Trim(s.substr(0, comma)), 2, b))
            return false;
        out.push_back(static_cast<char>(b));
        if (comma == std::string_view::npos)
            return true;
        s.remove_prefix(comma + 1);
    }
}

// A quoted string with the escapes \\ and \" at the start of `s`: `inner` is what
// stands between the quotes as written, `escaped` whether it holds an escape, and `s`
// is left after the closing quote.
bool ScanQuoted(std::string_view& s, std::string_view& inner, bool& escaped) {
    escaped = false;
    if (s.empty() || s.front() != '"')
        return false;
    // Most names hold no escape: the closing quote is the next quote, found at once.
    const size_t quote = s.find('"', 1);
    if (quote != std::string_view::npos && std::memchr(s.data() + 1, '\\', quote - 1) == nullptr) {
        inner = s.substr(1, quote - 1);
        s.remove_prefix(quote + 1);
        return true;
    }
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            inner = s.substr(1, i - 1);
            s.remove_prefix(i + 1);
            return true;
        }
        if (c == '\\') {
            if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"'))
                return false;
            escaped = true;
            ++i;
        }
    }
    return false;
}

// The text of a scanned quoted string, each escape replaced by its character.
void AppendUnescaped(std::string_view inner, std::string& out) {
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\\')
            ++i;  // scanned: an escape always has its character
        out.push_back(inner[i]);
    }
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

// The data part of a value entry (after the '='), continuations already joined; the
// data is appended to `out` (and something of it may be when the form is damaged).
bool ParseData(std::string_view s, uint32_t& type, std::string& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '"') {
        std::string_view inner;
        bool escaped = false;
        if (!ScanQuoted(s, inner, escaped) || !Trim(s).empty())
            return false;
        type = kTypeString;
        AppendUnescaped(inner, out);
        out.push_back('\0');
        return true;
    }
    if (StartsWithNoCase(s, "dword:")) {
        uint32_t v = 0;
        if (!ParseHex(Trim(s.substr(6)), 8, v))
            return false;
        type = kTypeDword;
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<char>(v >> shift));
        return true;
    }
    if (StartsWithNoCase(s, "hex:")) {
        type = kTypeBinary;
        return ParseHexList(s.substr(4), out);
    }
    if (StartsWithNoCase(s, "hex(")) {
        const size_t close = s.find("):");
        if (close == std::string_view::npos || !ParseHex(s.substr(4, close - 4), 8, type))
            return false;
        return ParseHexList(s.substr(close + 2), out);
    }
    return false;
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

// The entries of a text, one pass from its start. Spans are offsets into the text,
// which the document's buffer begins with; names with escapes and decoded data are
// appended to that buffer.
class EntryReader {
  public:
    EntryReader(std::string_view text, std::string& buffer) : text_(text), buffer_(buffer) {}

    bool AtEnd() const { return at_ >= text_.size(); }
    // The physical line at the reading position, with its line end; moves past it.
    std::string_view NextLine() {
        const std::string_view line = PeekLine();
        at_ += line.size();
        return line;
    }
    Entry Next() {
        const std::string_view line = NextLine();
        const std::string_view t = Trim(line);
        if (!t.empty() && (t.front() == '"' || t.front() == '@'))
            return Value(line, t);
        Entry e;
        e.raw = SpanOf(line);
        if (t.empty()) {
            e.kind = Entry::kBlank;
        } else if (t.front() == ';') {
            e.kind = Entry::kComment;
        } else if (t.front() == '[') {
            // A key line. One that is malformed still ends the key before it: its values
            // belong to a key nobody can name, and are read as nobody's.
            e.kind = Entry::kKey;
            if (t.back() == ']' && t.size() > 2)
                e.name = SpanOf(t.substr(1, t.size() - 2));
        } else if (t.back() == '\\') {
            e.dangling = !TakeAbsorbingLine(e.raw);
        }
        return e;
    }

  private:
    // A damaged entry whose last line ends in a backslash, when a blank line follows:
    // a reader that takes the line after a backslash into the entry takes that one,
    // and the continuation ends there. The blank line becomes part of the entry, so
    // nothing is ever put between the two. False when no blank line follows.
    bool TakeAbsorbingLine(Span& raw) {
        if (AtEnd() || !Trim(PeekLine()).empty())
            return false;
        raw.size += static_cast<uint32_t>(NextLine().size());
        return true;
    }
    std::string_view PeekLine() const {
        const char* start = text_.data() + at_;
        const void* nl = std::memchr(start, '\n', text_.size() - at_);
        const size_t size = nl == nullptr
                                ? text_.size() - at_
                                : static_cast<size_t>(static_cast<const char*>(nl) - start) + 1;
        return {start, size};
    }
    Span SpanOf(std::string_view piece) const {
        return {static_cast<uint32_t>(piece.data() - text_.data()),
                static_cast<uint32_t>(piece.size())};
    }
    Span Appended(size_t mark) const {
        return {static_cast<uint32_t>(mark), static_cast<uint32_t>(buffer_.size() - mark)};
    }

    // A value entry starting at `line` (`trimmed` without its indentation and line
    // end): its name, then its data, following the
    // continuation lines of a hex list. A list whose last line still ends in a
    // backslash (at the end of the file, or before a line that is no continuation)
    // ends there.
    Entry Value(std::string_view line, std::string_view trimmed) {
        Entry e;
        const size_t start = static_cast<size_t>(line.data() - text_.data());
        std::string_view last = line;
        std::string_view rest = trimmed;
        if (rest.front() == '@') {
            rest.remove_prefix(1);
            e.named = true;
        } else {
            std::string_view inner;
            bool escaped = false;
            e.named = ScanQuoted(rest, inner, escaped);
            if (e.named && escaped) {
                const size_t mark = buffer_.size();
                AppendUnescaped(inner, buffer_);
                e.name = Appended(mark);
            } else if (e.named) {
                e.name = SpanOf(inner);
            }
        }
        rest = Trim(rest);
        if (e.named && !rest.empty() && rest.front() == '=') {
            rest = Trim(rest.substr(1));
            std::string_view data = rest;
            if (StartsWithNoCase(rest, "hex") && rest.back() == '\\') {
                joined_.assign(rest);
                while (!joined_.empty() && joined_.back() == '\\') {
                    joined_.pop_back();
                    if (AtEnd() || !IsContinuation(PeekLine())) {
                        // The list was cut after its comma ("01,02,\"): it ends at the
                        // last byte.
                        while (!joined_.empty() && IsSpace(joined_.back()))
                            joined_.pop_back();
                        if (!joined_.empty() && joined_.back() == ',')
                            joined_.pop_back();
                        break;
                    }
                    last = NextLine();
                    joined_ += Trim(last);
                }
                data = joined_;
            }
            const size_t mark = buffer_.size();
            if (ParseData(data, e.type, buffer_)) {
                e.kind = Entry::kValue;
                e.data = Appended(mark);
            } else {
                buffer_.resize(mark);
            }
        }
        e.raw = {static_cast<uint32_t>(start), static_cast<uint32_t>(at_ - start)};
        if (EndsInBackslash(last))
            e.dangling = e.kind == Entry::kValue || !TakeAbsorbingLine(e.raw);
        return e;
    }

    std::string_view text_;
    size_t at_ = 0;
    std::string& buffer_;
    std::string joined_;  // a continued hex list, its lines joined; reused
};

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

std::string_view AsText(const std::vector<uint8_t>& data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// Eight bytes of a name with their ASCII capitals made small, all at once: a byte
// below 0x80 whose low seven bits lie from 'A' to 'Z' gains 0x20.
uint64_t FoldEightBytes(uint64_t w) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    const uint64_t low = w & (0x7f * kOnes);
    const uint64_t fromA = low + (0x80 - 'A') * kOnes;      // top bit: at least 'A'
    const uint64_t pastZ = low + (0x80 - 'Z' - 1) * kOnes;  // top bit: past 'Z'
    const uint64_t capital = fromA & ~pastZ & ~w & (0x80 * kOnes);
    return w | (capital >> 2);
}

uint64_t Mix(uint64_t h) {
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

// A name's hash without regard to ASCII case, eight bytes at a time, mixed with the
// number of the key it lies in (-1 for a key's own path).
uint32_t NameHash(int32_t key, std::string_view name) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (uint64_t{static_cast<uint32_t>(key)} << 32) ^ name.size();
    uint64_t w = 0;
    for (; name.size() >= sizeof w; name.remove_prefix(sizeof w)) {
        std::memcpy(&w, name.data(), sizeof w);
        h = Mix(h ^ FoldEightBytes(w));
    }
    if (!name.empty()) {
        w = 0;
        std::memcpy(&w, name.data(), name.size());
        h = Mix(h ^ FoldEightBytes(w));
    }
    return static_cast<uint32_t>(h ^ (h >> 32));
}

size_t PowerOfTwoAtLeast(size_t n) {
    size_t p = kFirstIndexSlots;
    while (p < n)
        p *= 2;
    return p;
}

}  // namespace

RegeditDocument::RegeditDocument() : buffer_(std::string(kHeader) + "\n") {
    Entry header;
    header.kind = Entry::kHeader;
    header.raw = {0, static_cast<uint32_t>(buffer_.size())};
    entries_.push_back(header);
    slots_.resize(kFirstIndexSlots);
}

bool RegeditDocument::Parse(std::string_view text, RegeditDocument& out) {
    out = RegeditDocument();
    if (text.empty())
        return true;
    // Spans count in 32 bits; a registry file is read only up to 1 MiB.
    if (text.size() > std::numeric_limits<uint32_t>::max() / 2)
        return false;
    std::string_view first = text.substr(0, text.find('\n') + 1);
    if (first.empty())
        first = text;
    std::string_view header = first;
    if (header.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        header.remove_prefix(kByteOrderMark.size());
    if (Trim(header) != kHeader)
        return false;
    // Names with escapes and decoded data are never longer than the text they come
    // from: the buffer is not moved while the text is read.
    out.buffer_.reserve(2 * text.size());
    out.buffer_.assign(text);
    // A line the program writes takes some 30 bytes; the vector grows for shorter ones.
    out.entries_.reserve(text.size() / 24 + 8);
    out.entries_[0].raw = {0, static_cast<uint32_t>(first.size())};
    if (LineEndOf(first) == "\r\n")
        out.eol_ = "\r\n";
    EntryReader reader(text, out.buffer_);
    reader.NextLine();
    while (!reader.AtEnd()) {
        out.entries_.push_back(reader.Next());
        out.anyDangling_ = out.anyDangling_ || out.entries_.back().dangling;
    }
    out.IndexEntries();
    return true;
}

std::string RegeditDocument::Text() const {
    size_t size = 0;
    for (const Entry& e : entries_)
        size += e.raw.size;
    std::string text;
    text.reserve(size);
    for (const Entry& e : entries_)
        text += Bytes(e.raw);
    return text;
}

RegeditDocument::Span RegeditDocument::Append(std::string_view bytes) {
    const Span s{static_cast<uint32_t>(buffer_.size()), static_cast<uint32_t>(bytes.size())};
    buffer_.append(bytes.data(), bytes.size());
    return s;
}

// The slot that holds (key, name), or the empty slot where it would go.
size_t RegeditDocument::SlotOf(uint32_t hash, int32_t key, std::string_view name) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.entry < 0)
            return i;
        if (s.hash != hash || s.key != key)
            continue;
        const Span held = key < 0 ? keys_[static_cast<size_t>(s.entry)].name
                                  : entries_[static_cast<size_t>(s.entry)].name;
        if (RegistryNameEqual{}(Bytes(held), name))
            return i;
    }
}

void RegeditDocument::GrowIndex() {
    if (2 * (used_ + 1) <= slots_.size())
        return;
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.entry < 0)
            continue;
        size_t i = s.hash & mask;
        while (slots_[i].entry >= 0)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

int RegeditDocument::FindKey(std::string_view key) const {
    return slots_[SlotOf(NameHash(-1, key), -1, key)].entry;
}

int RegeditDocument::AddKey(Span name) {
    GrowIndex();
    const std::string_view path = Bytes(name);
    const uint32_t hash = NameHash(-1, path);
    Slot& slot = slots_[SlotOf(hash, -1, path)];
    if (slot.entry < 0) {
        slot = {hash, -1, static_cast<int32_t>(keys_.size())};
        keys_.push_back({name, -1});
        ++used_;
    }
    return slot.entry;
}

int RegeditDocument::LastEntryOf(int key, std::string_view name) const {
    if (key < 0)
        return -1;
    return slots_[SlotOf(NameHash(key, name), key, name)].entry;
}

void RegeditDocument::SetLastEntry(int key, std::string_view name, int entry) {
    GrowIndex();
    const uint32_t hash = NameHash(key, name);
    Slot& slot = slots_[SlotOf(hash, key, name)];
    if (slot.entry < 0)
        ++used_;
    slot = {hash, key, entry};
}

bool RegeditDocument::HasKey(std::string_view key) const {
    return FindKey(key) >= 0;
}

void RegeditDocument::IndexEntries() {
    keys_.clear();
    used_ = 0;
    slots_.assign(PowerOfTwoAtLeast(2 * entries_.size()), Slot{});
    int key = -1;  // entries before the first key belong to none
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].kind == Entry::kKey)
            key = AddKey(entries_[i].name);
        IndexEntry(key, static_cast<int>(i));
    }
}

// Entry i, which lies in `key` (-1: in no key), as the scan of the file sees it: a key
// line or a value or damaged entry of the key moves the key's end past it; a named
// value or damaged entry is the last one of its name so far.
void RegeditDocument::IndexEntry(int key, int i) {
    const Entry& e = entries_[static_cast<size_t>(i)];
    if (key < 0)
        return;
    if (e.kind == Entry::kKey || e.kind == Entry::kValue || e.kind == Entry::kDamaged)
        keys_[static_cast<size_t>(key)].end = i + 1;
    if (e.kind != Entry::kKey && e.named)
        SetLastEntry(key, Name(e), i);
}

void RegeditDocument::ShiftIndexFrom(int at) {
    for (Key& k : keys_) {
        if (k.end > at)
            ++k.end;
    }
    for (Slot& s : slots_) {
        if (s.entry >= at && s.key >= 0)
            ++s.entry;
    }
}

bool RegeditDocument::Find(std::string_view key, std::string_view name, uint32_t& type,
                           std::vector<uint8_t>& data) const {
    return Find(FindKey(key), name, type, data);
}

bool RegeditDocument::Find(int key, std::string_view name, uint32_t& type,
                           std::vector<uint8_t>& data) const {
    const int i = LastEntryOf(key, name);
    if (i < 0 || entries_[static_cast<size_t>(i)].kind != Entry::kValue)
        return false;
    const Entry& e = entries_[static_cast<size_t>(i)];
    type = e.type;
    const std::string_view bytes = Bytes(e.data);
    data.assign(bytes.begin(), bytes.end());
    return true;
}

void RegeditDocument::EndWithLineEnd(Entry& e) {
    if (!LineEndOf(Bytes(e.raw)).empty())
        return;
    std::string raw(Bytes(e.raw));
    raw += eol_;
    e.raw = Append(raw);
}

void RegeditDocument::AppendKeyLine(std::string_view key) {
    EndWithLineEnd(entries_.back());
    if (entries_.back().kind != Entry::kBlank) {
        Entry blank;
        blank.kind = Entry::kBlank;
        blank.raw = Append(eol_);
        entries_.push_back(blank);
    }
    Entry k;
    k.kind = Entry::kKey;
    k.raw = Append("[" + std::string(key) + "]" + eol_);
    k.name = {k.raw.at + 1, static_cast<uint32_t>(key.size())};
    entries_.push_back(k);
    IndexEntry(AddKey(k.name), static_cast<int>(entries_.size()) - 1);
}

// Every entry whose last line ends in a backslash that continues nothing is mended,
// so that a reader that follows every backslash reads the same values as this one: a
// value is written afresh as it reads; a damaged entry, which reads as nothing either
// way, is followed by a blank line of its own, which such a reader takes in and stops.
void RegeditDocument::MendDanglingEntries() {
    if (!anyDangling_)
        return;
    anyDangling_ = false;
    for (Entry& e : entries_) {
        if (!e.dangling)
            continue;
        e.dangling = false;
        std::string mended;
        if (e.kind == Entry::kValue) {
            const std::string_view bytes = Bytes(e.data);
            mended = FormatValue(Name(e), e.type, std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                 eol_);
            mended += LineEndOf(Bytes(e.raw));
        } else {
            mended = Bytes(e.raw);
            if (LineEndOf(mended).empty())
                mended += eol_;
            mended += eol_;
        }
        e.raw = Append(mended);
    }
}

void RegeditDocument::Set(std::string_view key, std::string_view name, uint32_t type,
                          const std::vector<uint8_t>& data) {
    int k = FindKey(key);
    const int i = LastEntryOf(k, name);
    const bool replace = i >= 0 && entries_[static_cast<size_t>(i)].kind == Entry::kValue;
    if (replace && entries_[static_cast<size_t>(i)].type == type &&
        Bytes(entries_[static_cast<size_t>(i)].data) == AsText(data)) {
        return;  // already so: the entry keeps its text, as the person wrote it
    }
    MendDanglingEntries();  // in place: no entry moves
    const std::string text = FormatValue(name, type, data, eol_);
    Entry v;
    v.kind = Entry::kValue;
    v.named = true;
    v.type = type;
    v.name = Append(name);
    v.data = Append(AsText(data));
    if (replace) {
        v.raw = Append(text + std::string(LineEndOf(Bytes(entries_[static_cast<size_t>(i)].raw))));
        entries_[static_cast<size_t>(i)] = v;
        return;
    }
    // Absent, or its last entry is damaged: the new entry goes after everything else in
    // the key, so it is the one that counts; the damaged line stays as it was.
    if (k < 0) {
        AppendKeyLine(key);
        k = FindKey(key);
    }
    const int at = keys_[static_cast<size_t>(k)].end;
    EndWithLineEnd(entries_[static_cast<size_t>(at) - 1]);
    v.raw = Append(text + eol_);
    entries_.insert(entries_.begin() + at, v);
    ShiftIndexFrom(at);
    IndexEntry(k, at);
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
        return out + Quote(AsText(data).substr(0, data.size() - 1));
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

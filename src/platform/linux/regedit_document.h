#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/registry_name.h"

namespace kelvora::linux_platform {

// A REGEDIT4 text file held as its entries, so that changing one value rewrites only
// that value's entry and leaves every other byte of the file as it was: the header,
// comments, blank lines, other keys and lines that do not parse. The one exception is
// a value whose last line ends in a continuation backslash with nothing after it to
// continue: a reader that follows the backslash would take the next line into that
// value, so once the document changes such an entry is written without it.
//
// Text is code page 1252 bytes. Key and value names compare without regard to ASCII
// case, as the registry itself does. When a value appears more than once in a key the
// last entry holds it, as when the file is imported.
//
// Parsing is one pass over the text: the text is kept whole, the entries refer to
// their bytes in it, the names and decoded data of the values go into one buffer
// beside it, and an index by key and value name (one table, no allocation per entry)
// is built so that a lookup does not scan the file.
class RegeditDocument {
  public:
    // A run of bytes in the document's buffer.
    struct Span {
        uint32_t at = 0;
        uint32_t size = 0;
    };
    // One logical entry: a physical line, or a value with its continuation lines.
    struct Entry {
        enum Kind : uint8_t { kHeader, kBlank, kComment, kKey, kValue, kDamaged };
        Kind kind = kDamaged;
        bool named = false;     // kValue, kDamaged: the value name could be read
        bool dangling = false;  // kValue, kDamaged: its last line ends in a backslash
        uint32_t type = 0;
        Span raw;   // the exact bytes, line end included
        Span name;  // kKey: key path (empty when malformed); kValue, kDamaged: value name
        Span data;  // kValue
    };

    // An empty document: the header only.
    RegeditDocument();
    // False when the text does not start with the "REGEDIT4" header (after a UTF-8
    // byte-order mark, which is kept): such a file is no registry file and is neither
    // read nor rewritten.
    static bool Parse(std::string_view text, RegeditDocument& out);

    std::string Text() const;
    const std::vector<Entry>& Entries() const { return entries_; }
    std::string_view Bytes(Span s) const { return {buffer_.data() + s.at, s.size}; }
    std::string_view Name(const Entry& e) const { return Bytes(e.name); }

    bool HasKey(std::string_view key) const;
    // The value's type and data; false when the key lacks it or its entry is damaged.
    bool Find(std::string_view key, std::string_view name, uint32_t& type,
              std::vector<uint8_t>& data) const;
    // A key's number, for lookups that do not look the key's path up each time: -1
    // when the document names no such key. A key keeps its number while the document
    // lives.
    int KeyNumber(std::string_view key) const { return FindKey(key); }
    // Find in the key of that number (none when negative).
    bool Find(int key, std::string_view name, uint32_t& type, std::vector<uint8_t>& data) const;
    // Replaces the value's entry in place, or adds one at the end of the key (creating
    // the key at the end of the file when needed). A value that already holds this
    // type and data is left as it is written, so the text does not change. `key` and
    // `name` are not the document's own bytes.
    void Set(std::string_view key, std::string_view name, uint32_t type,
             const std::vector<uint8_t>& data);

    // The entry text a value is written as, without its final line end; long hex data
    // is continued on further lines, as regedit writes it, with `eol` between them.
    static std::string FormatValue(std::string_view name, uint32_t type,
                                   const std::vector<uint8_t>& data, std::string_view eol = "\n");

  private:
    // A key the document names (all its sections, when it names it more than once):
    // its path and the entry a new value goes before.
    struct Key {
        Span name;
        int end = -1;
    };
    // One slot of the index: a key (value == -1; `entry` is the key's number) or a
    // value of key `key` (`entry` is its last entry). Empty when entry < 0.
    struct Slot {
        uint32_t hash = 0;
        int32_t key = 0;
        int32_t entry = -1;
    };

    Span Append(std::string_view bytes);
    int FindKey(std::string_view key) const;
    int AddKey(Span name);
    int LastEntryOf(int key, std::string_view name) const;
    void SetLastEntry(int key, std::string_view name, int entry);
    size_t SlotOf(uint32_t hash, int32_t key, std::string_view name) const;
    void GrowIndex();
    void IndexEntries();
    void IndexEntry(int key, int i);
    // After an entry has been inserted at `at`: every later entry has moved down one.
    void ShiftIndexFrom(int at);
    void AppendKeyLine(std::string_view key);
    void EndWithLineEnd(Entry& e);
    void MendDanglingEntries();

    std::string buffer_;  // the parsed text, then names, data and entries written since
    std::vector<Entry> entries_;
    std::string eol_ = "\n";
    bool anyDangling_ = false;
    std::vector<Key> keys_;
    std::vector<Slot> slots_;  // open addressing; a power of two, at most half full
    size_t used_ = 0;
};

}  // namespace kelvora::linux_platform

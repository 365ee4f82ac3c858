#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/linux/registry_name.h"

namespace kelvora::linux_platform {

// A REGEDIT4 text file held as its entries, so that changing one value rewrites only
// that value's entry and leaves every other byte of the file as it was: the header,
// comments, blank lines, other keys and lines that do not parse.
//
// Text is code page 1252 bytes. Key and value names compare without regard to ASCII
// case, as the registry itself does. When a value appears more than once in a key the
// last entry holds it, as when the file is imported. The entries are indexed by key
// and value name when the text is parsed, so that a lookup does not scan the file.
class RegeditDocument {
  public:
    // One logical entry: a physical line, or a value with its continuation lines.
    struct Entry {
        enum Kind { kHeader, kBlank, kComment, kKey, kValue, kDamaged };
        Kind kind = kDamaged;
        std::string raw;     // the exact bytes, line end included
        std::string name;    // kKey: key path (empty when malformed); kValue, kDamaged: value name
        bool named = false;  // kValue, kDamaged: the value name could be read
        uint32_t type = 0;
        std::vector<uint8_t> data;
    };

    // An empty document: the header only.
    RegeditDocument();
    // False when the text does not start with the "REGEDIT4" header (after a UTF-8
    // byte-order mark, which is kept): such a file is no registry file and is neither
    // read nor rewritten.
    static bool Parse(std::string_view text, RegeditDocument& out);

    std::string Text() const;
    const std::vector<Entry>& Entries() const { return entries_; }

    bool HasKey(std::string_view key) const;
    // The value's type and data; false when the key lacks it or its entry is damaged.
    bool Find(std::string_view key, std::string_view name, uint32_t& type,
              std::vector<uint8_t>& data) const;
    // Replaces the value's entry in place, or adds one at the end of the key (creating
    // the key at the end of the file when needed). A value that already holds this
    // type and data is left as it is written, so the text does not change.
    void Set(std::string_view key, std::string_view name, uint32_t type,
             const std::vector<uint8_t>& data);

    // The entry text a value is written as, without its final line end; long hex data
    // is continued on further lines, as regedit writes it, with `eol` between them.
    static std::string FormatValue(std::string_view name, uint32_t type,
                                   const std::vector<uint8_t>& data, std::string_view eol = "\n");

  private:
    // What the index knows of one key (all its sections, when the file names it more
    // than once): the entry a new value goes before, and the last entry of each value.
    struct KeyEntries {
        int end = -1;
        std::unordered_map<std::string, int, RegistryNameHash, RegistryNameEqual> last;
    };

    int LastEntryOf(std::string_view key, std::string_view name) const;
    int EndOfKey(std::string_view key) const;
    void AppendKey(std::string_view key);
    void IndexEntries();
    void IndexEntry(KeyEntries* key, int i);
    // After an entry has been inserted at `at`: every later entry has moved down one.
    void ShiftIndexFrom(int at);

    std::vector<Entry> entries_;
    std::string eol_ = "\n";
    std::unordered_map<std::string, KeyEntries, RegistryNameHash, RegistryNameEqual> keys_;
};

}  // namespace kelvora::linux_platform

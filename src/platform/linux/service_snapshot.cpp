#include "platform/linux/service_snapshot.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kelvora::linux_platform {

namespace {

constexpr int kMostDepth = 16;  // deeper nesting than the snapshot has is garbage
constexpr size_t kKeyBytes = 32;

// The length of the start of `bytes` that ends with a whole UTF-8 character: a cut
// text loses the bytes of a character it split.
size_t WholeCharacters(const char* bytes, size_t n) {
    size_t start = n;
    while (start > 0 && n - start < 4 &&
           (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start == 0)
        return n;
    const unsigned char lead = static_cast<unsigned char>(bytes[start - 1]);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 1;
    return n - (start - 1) >= length ? n : start - 1;
}

// Text of the string just read, cut to the room given.
struct Text {
    char* bytes;
    size_t capacity;
    size_t size = 0;
};

// A reader of one JSON document, value by value; any fault ends it (ok false).
class Cursor {
  public:
    explicit Cursor(std::string_view text) : t_(text) {}

    [[nodiscard]] bool Ok() const { return ok_; }
    bool Fail() { return ok_ = false; }

    bool Peek(char c) {
        Space();
        return ok_ && at_ < t_.size() && t_[at_] == c;
    }
    bool Eat(char c) {
        if (!Peek(c))
            return false;
        ++at_;
        return true;
    }
    bool Expect(char c) { return Eat(c) || Fail(); }
    bool AtEnd() {
        Space();
        return at_ == t_.size();
    }

    // The members of an object: `member` is called with each name, the cursor on its
    // value, and reads or skips it.
    template <typename Member>
    bool Object(Member&& member) {
        if (!Expect('{'))
            return false;
        if (Eat('}'))
            return true;
        do {
            char key[kKeyBytes];
            Text name{key, sizeof key - 1};
            if (!String(name) || !Expect(':'))
                return false;
            key[name.size] = '\0';
            if (!member(std::string_view(key, name.size)))
                return Fail();
        } while (Eat(','));
        return Expect('}');
    }

    // The elements of an array, each read by `element`.
    template <typename Element>
    bool Array(Element&& element) {
        if (!Expect('['))
            return false;
        if (Eat(']'))
            return true;
        int index = 0;
        do {
            if (!element(index++))
                return Fail();
        } while (Eat(','));
        return Expect(']');
    }

    // A string, its escapes decoded, into `out` (cut at a character boundary).
    bool String(Text& out) {
        if (!Expect('"'))
            return false;
        while (at_ < t_.size()) {
            const char c = t_[at_++];
            if (c == '"') {
                out.size = WholeCharacters(out.bytes, out.size);
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail();
            if (c != '\\') {
                Append(out, c);
                continue;
            }
            if (!Escape(out))
                return Fail();
        }
        return Fail();
    }

    bool Number(double& value) {
        Space();
        const char* first = t_.data() + at_;
        const char* last = t_.data() + t_.size();
        if (first == last || !(*first == '-' || (*first >= '0' && *first <= '9')))
            return Fail();
        const std::from_chars_result r = std::from_chars(first, last, value);
        if (r.ec != std::errc() || !std::isfinite(value))
            return Fail();
        at_ += static_cast<size_t>(r.ptr - first);
        return true;
    }

    // A number, or null (a value that was not a finite number): `present` tells which.
    bool NumberOrNull(double& value, bool& present) {
        present = !Literal("null");
        return !present || Number(value);
    }

    bool Bool(bool& value) {
        if (Literal("true"))
            return value = true;
        if (Literal("false")) {
            value = false;
            return true;
        }
        return Fail();
    }

    // Any value, passed over.
    bool Skip(int depth = 0) {
        if (depth > kMostDepth)
            return Fail();
        if (Peek('{'))
            return Object([&](std::string_view) { return Skip(depth + 1); });
        if (Peek('['))
            return Array([&](int) { return Skip(depth + 1); });
        if (Peek('"')) {
            char none[1];
            Text ignored{none, 0};
            return String(ignored);
        }
        if (Literal("null") || Literal("true") || Literal("false"))
            return true;
        double number = 0;
        return Number(number);
    }

  private:
    void Space() {
        while (at_ < t_.size() &&
               (t_[at_] == ' ' || t_[at_] == '\n' || t_[at_] == '\r' || t_[at_] == '\t'))
            ++at_;
    }
    bool Literal(const char* word) {
        Space();
        const size_t n = std::strlen(word);
        if (!ok_ || t_.substr(at_, n) != word)
            return false;
        at_ += n;
        return true;
    }
    static void Append(Text& out, char c) {
        if (out.size < out.capacity)
            out.bytes[out.size++] = c;
    }
    // A code point as UTF-8, whole or not at all.
    static void AppendCodePoint(Text& out, uint32_t cp) {
        char bytes[4];
        size_t n = 0;
        if (cp < 0x80) {
            bytes[n++] = static_cast<char>(cp);
        } else if (cp < 0x800) {
            bytes[n++] = static_cast<char>(0xC0 | (cp >> 6));
            bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            bytes[n++] = static_cast<char>(0xE0 | (cp >> 12));
            bytes[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            bytes[n++] = static_cast<char>(0xF0 | (cp >> 18));
            bytes[n++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        }
        if (out.size + n <= out.capacity) {
            std::memcpy(out.bytes + out.size, bytes, n);
            out.size += n;
        } else {
            out.capacity = out.size;  // nothing after a cut character
        }
    }
    bool Hex4(uint32_t& value) {
        if (at_ + 4 > t_.size())
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = t_[at_++];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        return true;
    }
    bool Escape(Text& out) {
        if (at_ >= t_.size())
            return false;
        static constexpr char kFrom[] = "\"\\/bfnrt";
        static constexpr char kTo[] = "\"\\/\b\f\n\r\t";
        const char c = t_[at_++];
        if (const char* hit = std::strchr(kFrom, c); hit != nullptr && c != '\0') {
            Append(out, kTo[hit - kFrom]);
            return true;
        }
        uint32_t cp = 0;
        if (c != 'u' || !Hex4(cp))
            return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (t_.substr(at_, 2) != "\\u" || (at_ += 2, !Hex4(low)) || low < 0xDC00 ||
                low > 0xDFFF)
                return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
        }
        AppendCodePoint(out, cp);
        return true;
    }

    std::string_view t_;
    size_t at_ = 0;
    bool ok_ = true;
};

// Where each kind of channel keeps its value and its presence in the snapshot.
struct KindKeys {
    std::string_view list;
    std::string_view value;
    std::string_view presence;
    int count;
};
constexpr KindKeys kVolts = {"voltages", "value", "absent", kVoltChannelCount};
constexpr KindKeys kTemps = {"temperatures", "celsius", "source", kTempChannelCount};
constexpr KindKeys kFans = {"fans", "rpm", "present", kFanChannelCount};

// One element of a channel list: its number must be its place in the list.
bool ReadChannel(Cursor& c, const KindKeys& keys, int index, ServiceChannel& ch) {
    bool numbered = false, valued = false, hasValue = false;
    double presence = 1;
    bool flag = true;
    ch = ServiceChannel();
    const bool ok = c.Object([&](std::string_view key) {
        if (key == "channel") {
            double number = -1;
            numbered = c.Number(number) && number == index;
            return numbered;
        }
        if (key == keys.value) {
            valued = true;
            return c.NumberOrNull(ch.value, hasValue);
        }
        if (key == keys.presence && keys.presence == "source") {
            bool coded = false;  // null: a source with no codes, whose inputs are named
            const bool read = c.NumberOrNull(presence, coded);
            presence = coded ? presence : 1;
            return read;
        }
        if (key == keys.presence)
            return c.Bool(flag);
        if (key == "nominal" && keys.count == kVoltChannelCount)
            return c.NumberOrNull(ch.nominal, ch.hasNominal);
        if (key == "label") {
            Text label{ch.label, sizeof ch.label};
            const bool read = c.String(label);
            ch.labelSize = label.size;
            return read;
        }
        return c.Skip();
    });
    const bool there = keys.presence == "absent"   ? !flag
                       : keys.presence == "source" ? presence != 0
                                                   : flag;
    ch.present = there && hasValue;
    return ok && numbered && valued;
}

bool ReadList(Cursor& c, const KindKeys& keys, ServiceChannel* channels) {
    int read = 0;
    const bool ok = c.Array([&](int index) {
        if (index >= keys.count || !ReadChannel(c, keys, index, channels[index]))
            return false;
        ++read;
        return true;
    });
    return ok && read == keys.count;
}

}  // namespace

bool ParseServiceSnapshot(std::string_view text, ServiceSnapshot& out) {
    Cursor c(text);
    out = ServiceSnapshot();
    bool volts = false, temps = false, fans = false;
    const bool ok = c.Object([&](std::string_view key) {
        if (key == kVolts.list)
            return volts = ReadList(c, kVolts, out.volt);
        if (key == kTemps.list)
            return temps = ReadList(c, kTemps, out.temp);
        if (key == kFans.list)
            return fans = ReadList(c, kFans, out.fan);
        if (key == "chip" && c.Peek('{')) {
            return c.Object([&](std::string_view member) {
                if (member != "name")
                    return c.Skip();
                Text name{out.chip, sizeof out.chip};
                const bool read = c.String(name);
                out.chipSize = name.size;
                return read;
            });
        }
        return c.Skip();
    });
    return ok && c.Ok() && c.AtEnd() && volts && temps && fans;
}

}  // namespace kelvora::linux_platform

/*
 * Gives typed, checked access to the JSON of a board file. Stepping down through At, ForEachMember
 * or ForEachElement makes a new node that points into the same document and carries a longer path,
 * so the document must outlive its nodes. A value of the wrong JSON type ends in Fail, which
 * throws with that path. Numbers written as strings share one parser, ParseIntegerText.
 */
#include "sim/board_reader.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "text/escape_controls.h"

namespace kelvora::sim {

// Escaping here covers every throw, so callers can put raw keys and file names in the message.
BoardError::BoardError(const std::string& what) : std::runtime_error(EscapeControls(what)) {}

void BoardNode::Fail(const std::string& what) const {
    throw BoardError(file_ + ": " + (path_.empty() ? std::string("top level") : path_) + ": " +
                     what);
}

// Takes the sign off before looking for the prefix: "-0x10" leaves the body "10", read in base 16
// and negated to -16. On false, value is left untouched.
bool ParseIntegerText(const std::string& text, int64_t& value) {
    if (text.empty())
        return false;
    const bool negative = text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const bool hex =
        digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    const std::string body = hex ? digits.substr(2) : digits;
    // Sixteen characters hold a full 64-bit hexadecimal number; leading zeros count towards the
    // limit.
    if (body.empty() || body.size() > 16)
        return false;
    // strtoull would itself accept leading blanks, a second sign or trailing text, so each
    // character is checked first.
    for (char c : body) {
        const bool ok = hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                            : std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (!ok)
            return false;
    }
    errno = 0;
    const unsigned long long v = std::strtoull(body.c_str(), nullptr, hex ? 16 : 10);
    // Keeping the magnitude within INT64_MAX makes both the cast and the negation below free of
    // overflow.
    if (errno != 0 || v > 0x7FFFFFFFFFFFFFFFull)
        return false;
    value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    return true;
}

bool BoardNode::IsObject() const {
    return j_->is_object();
}

bool BoardNode::IsArray() const {
    return j_->is_array();
}

bool BoardNode::IsString() const {
    return j_->is_string();
}

// Fractions count too, so Integer can still refuse a node that passes here.
bool BoardNode::IsNumberLike() const {
    int64_t ignored = 0;
    return j_->is_number() ||
           (j_->is_string() && ParseIntegerText(j_->get<std::string>(), ignored));
}

void BoardNode::Only(std::initializer_list<const char*> keys) const {
    if (!j_->is_object())
        Fail("expected an object");
    for (auto it = j_->begin(); it != j_->end(); ++it) {
        bool known = false;
        for (const char* k : keys)
            known = known || it.key() == k;
        // Failing at the member rather than at this object puts the unknown key into the reported
        // path.
        if (!known)
            At(it.key().c_str()).Fail("unknown key \"" + it.key() + "\"");
    }
}

bool BoardNode::Has(const char* key) const {
    return j_->is_object() && j_->contains(key);
}

BoardNode BoardNode::At(const char* key) const {
    if (!j_->is_object())
        Fail("expected an object");
    auto it = j_->find(key);
    if (it == j_->end())
        Fail(std::string("missing key \"") + key + "\"");
    return BoardNode(*it, file_, path_ + "/" + key);
}

void BoardNode::ForEachMember(
    const std::function<void(const std::string&, const BoardNode&)>& f) const {
    if (!j_->is_object())
        Fail("expected an object");
    // The library's default object type is sorted, so members come in key order, not file order.
    for (auto it = j_->begin(); it != j_->end(); ++it) {
        f(it.key(), BoardNode(it.value(), file_, path_ + "/" + it.key()));
    }
}

void BoardNode::ForEachElement(const std::function<void(const BoardNode&)>& f) const {
    if (!j_->is_array())
        Fail("expected an array");
    for (size_t i = 0; i < j_->size(); ++i) {
        f(BoardNode((*j_)[i], file_, path_ + "/" + std::to_string(i)));
    }
}

std::string BoardNode::String() const {
    if (!j_->is_string())
        Fail("expected a string");
    return j_->get<std::string>();
}

bool BoardNode::Bool() const {
    if (!j_->is_boolean())
        Fail("expected true or false");
    return j_->get<bool>();
}

int64_t BoardNode::Integer(int64_t min, int64_t max) const {
    int64_t v = 0;
    if (j_->is_number_integer()) {
        v = j_->get<int64_t>();
    } else if (j_->is_number_unsigned()) {
        const uint64_t u = j_->get<uint64_t>();
        if (u > static_cast<uint64_t>(max))
            Fail("number out of range");
        v = static_cast<int64_t>(u);
    } else if (j_->is_string()) {
        if (!ParseIntegerText(j_->get<std::string>(), v)) {
            Fail("expected a number (\"" + j_->get<std::string>() + "\" is not one)");
        }
    } else {
        Fail("expected a whole number");
    }
    if (v < min || v > max) {
        Fail("number " + std::to_string(v) + " out of range " + std::to_string(min) + " to " +
             std::to_string(max));
    }
    return v;
}

double BoardNode::Number() const {
    if (j_->is_number())
        return j_->get<double>();
    // A numeric string must be whole here: "0x10" gives 16.0, while "1.5" fails.
    return static_cast<double>(Integer(INT64_MIN, INT64_MAX));
}

// Only an absent key gives the fallback; a null or wrongly typed value still fails.
std::string BoardNode::StringOr(const char* key, const std::string& fallback) const {
    return Has(key) ? At(key).String() : fallback;
}

bool BoardNode::BoolOr(const char* key, bool fallback) const {
    return Has(key) ? At(key).Bool() : fallback;
}

// The fallback is returned as it is, without a check against min and max.
int64_t BoardNode::IntegerOr(const char* key, int64_t fallback, int64_t min, int64_t max) const {
    return Has(key) ? At(key).Integer(min, max) : fallback;
}

}  // namespace kelvora::sim

#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <utility>

namespace kelvora::sim {

// A malformed board file: the message names the file, the place in it and the fault.
// The message is always one line: a line break or other control character in a
// name (a file name, a key, a board name) is shown as an escape such as "\n".
class BoardError : public std::runtime_error {
  public:
    explicit BoardError(const std::string& what);
};

// One place in a board file's JSON, with its path for error messages. Numbers may be
// JSON numbers or strings in hexadecimal ("0x290") or decimal.
class BoardNode {
  public:
    BoardNode(const nlohmann::json& j, std::string file, std::string path)
        : j_(&j), file_(std::move(file)), path_(std::move(path)) {}

    [[noreturn]] void Fail(const std::string& what) const;
    const std::string& Path() const { return path_; }
    const nlohmann::json& Json() const { return *j_; }

    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumberLike() const;

    // Object access. Only() rejects keys not in the list.
    void Only(std::initializer_list<const char*> keys) const;
    bool Has(const char* key) const;
    BoardNode At(const char* key) const;  // fails when missing
    void ForEachMember(const std::function<void(const std::string&, const BoardNode&)>& f) const;

    // Array access.
    void ForEachElement(const std::function<void(const BoardNode&)>& f) const;

    // Values.
    std::string String() const;
    bool Bool() const;
    int64_t Integer(int64_t min, int64_t max) const;
    uint32_t U32() const { return static_cast<uint32_t>(Integer(0, 0xFFFFFFFFll)); }
    uint8_t U8() const { return static_cast<uint8_t>(Integer(0, 0xFF)); }
    uint16_t U16() const { return static_cast<uint16_t>(Integer(0, 0xFFFF)); }
    double Number() const;

    // Optional members with defaults.
    std::string StringOr(const char* key, const std::string& fallback) const;
    bool BoolOr(const char* key, bool fallback) const;
    int64_t IntegerOr(const char* key, int64_t fallback, int64_t min, int64_t max) const;

  private:
    const nlohmann::json* j_;
    std::string file_;
    std::string path_;
};

// Parses "0x.." or decimal text as an integer; false when it is not one.
bool ParseIntegerText(const std::string& text, int64_t& value);

}  // namespace kelvora::sim

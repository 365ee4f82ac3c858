#include "sim/board_json.h"

#include <set>
#include <vector>

#include "sim/board_reader.h"

namespace kelvora::sim {

namespace {

using Json = nlohmann::json;

// The text of a reader exception without its "[json.exception.<kind>.<id>] " tag.
std::string Untagged(const std::exception& e) {
    const std::string what = e.what();
    const size_t end = what.rfind("] ", what.find(' '));
    return end == std::string::npos ? what : what.substr(end + 2);
}

// Walks the document as the reader sees it, before any value is built, and stops at
// the first key given twice in an object or the first fault of the text itself.
class StrictJsonCheck : public nlohmann::json_sax<Json> {
  public:
    explicit StrictJsonCheck(const std::string& text) : text_(text) {}

    bool null() override { return Element(); }
    bool boolean(bool) override { return Element(); }
    bool number_integer(number_integer_t) override { return Element(); }
    bool number_unsigned(number_unsigned_t) override { return Element(); }
    bool number_float(number_float_t, const string_t&) override { return Element(); }
    bool string(string_t&) override { return Element(); }
    bool binary(binary_t&) override { return Element(); }

    bool start_object(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        Container& object = open_.back();
        if (!object.keys.insert(name).second) {
            fault_ = Place() + ": duplicate key \"" + name + "\"";
            return false;
        }
        object.key = name;
        return true;
    }

    // A syntax error names its line and column itself; a number too large for a
    // double is reported with the byte after it, from which the place is counted.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        fault_ = "not valid JSON: " + Untagged(e);
        if (fault_.find(" at line ") == std::string::npos)
            fault_ += LineAndColumn(position);
        return false;
    }

    const std::string& Fault() const { return fault_; }

  private:
    struct Container {
        bool object = false;
        std::set<std::string> keys;
        std::string key;   // the member being read, in an object
        size_t index = 0;  // the element being read, in an array
        size_t count = 0;
    };

    // A value starts: in an array it is the next element.
    bool Element() {
        if (!open_.empty() && !open_.back().object)
            open_.back().index = open_.back().count++;
        return true;
    }
    bool Open(bool object) {
        Element();
        open_.emplace_back();
        open_.back().object = object;
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    // The path of the innermost open object, as the board reader names places.
    std::string Place() const {
        std::string path;
        for (size_t i = 0; i + 1 < open_.size(); ++i) {
            const Container& c = open_[i];
            path += "/" + (c.object ? c.key : std::to_string(c.index));
        }
        return path.empty() ? "top level" : path;
    }

    std::string LineAndColumn(size_t position) const {
        size_t line = 1, column = 0;
        for (size_t i = 0; i < position && i < text_.size(); ++i) {
            column = text_[i] == '\n' ? 0 : column + 1;
            line += text_[i] == '\n' ? 1 : 0;
        }
        return " at line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    const std::string& text_;
    std::vector<Container> open_;
    std::string fault_;
};

}  // namespace

Json ParseBoardJson(const std::string& text, const std::string& source) {
    StrictJsonCheck check(text);
    if (!Json::sax_parse(text, &check))
        throw BoardError(source + ": " + check.Fault());
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw BoardError(source + ": not valid JSON: " + Untagged(e));
    }
}

}  // namespace kelvora::sim

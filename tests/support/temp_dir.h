/*
 * Gives a test a private directory and moves whole files in and out of strings. TempDir makes the
 * directory in its constructor and deletes the tree in its destructor, so paths from path() and
 * File() are good only while the object lives. The text helpers work on any path, byte for byte.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kelvora::test {

// A fresh directory under $TMPDIR (or /tmp), or under `base`, removed with everything
// in it at the end.
class TempDir {
  public:
    TempDir() : TempDir(DefaultBase()) {}
    explicit TempDir(const std::string& base) {
        std::string tmpl = base + "/kelvora-test-XXXXXX";
        // mkdtemp overwrites the X characters in place, so it needs a writable string of our own;
        // on failure the path stays empty.
        path_ = ::mkdtemp(tmpl.data()) != nullptr ? tmpl : "";
    }
    static std::string DefaultBase() {
        const char* base = std::getenv("TMPDIR");
        return base != nullptr && *base != '\0' ? base : "/tmp";
    }
    ~TempDir() {
        std::error_code ec;
        // Entries cannot be removed from a directory without write permission, so a test that took
        // it away gets the owner's bits back first. The error codes keep the destructor from
        // throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

#ifdef KELVORA_TEST_DIR
// A file of tests/fixtures.
inline std::string Fixture(const std::string& relative) {
    return ReadText(std::string(KELVORA_TEST_DIR) + "/fixtures/" + relative);
}
#endif

}  // namespace kelvora::test

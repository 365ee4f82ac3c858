#pragma once
// Names of parameterised test cases. GoogleTest takes letters, digits and '_' only;
// a name built from a file or a board entry goes through TestName so that every
// listing, `ctest -R` and a CI history can follow the case from build to build.
#include <cctype>
#include <filesystem>
#include <string>

namespace kelvora::test {

// `text` with every character that is no ASCII letter or digit turned into '_'.
inline std::string TestName(std::string text) {
    for (char& c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return text;
}

// A file's name without its folder and extension ("w83782d-isa" of
// ".../boards/chips/w83782d-isa.json"), with `folders` of the folders above it in
// front ("chips_w83782d_isa" for one).
inline std::string FileTestName(const std::filesystem::path& file, int folders = 0) {
    std::string name = file.stem().string();
    std::filesystem::path dir = file.parent_path();
    for (int i = 0; i < folders && !dir.empty(); ++i) {
        name = dir.filename().string() + "_" + name;
        dir = dir.parent_path();
    }
    return TestName(name);
}

}  // namespace kelvora::test

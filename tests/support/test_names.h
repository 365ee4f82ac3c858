#pragma once
// Names of parameterised test cases. GoogleTest takes letters, digits and '_' only;
// a name built from a file or a board entry goes through TestName so that every
// listing, `ctest -R` and a CI history can follow the case from build to build.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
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

// Name generators for INSTANTIATE_TEST_SUITE_P. They are types of their own rather
// than lambdas, whose parameter would shadow the one of the macro's own function.

// A suite whose cases carry a `name`.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return TestName(info.param.name);
    }
};

// A suite whose cases are named by another of their fields: NameFrom<&Case::chip>.
template <auto Field>
struct NameFrom {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return TestName(info.param.*Field);
    }
};

// A suite whose cases are files, named by FileTestName.
struct FileName {
    int folders = 0;
    std::string operator()(const ::testing::TestParamInfo<std::string>& info) const {
        return FileTestName(info.param, folders);
    }
};

}  // namespace kelvora::test

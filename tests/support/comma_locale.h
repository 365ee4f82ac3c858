#pragma once
// A locale that writes numbers with a decimal comma, German's de_DE.UTF-8, for the
// tests that the program's files do not follow the user's locale. Where the system
// has not generated it, it is made with localedef (from Debian's locales package)
// into a folder of its own, which LOCPATH then names.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kelvora::test {

class CommaLocale {
  public:
    static constexpr const char* kName = "de_DE.UTF-8";

    CommaLocale() {
        if (HasComma(""))
            return;  // the system's own
        const std::string made = dir_.File(kName);
        const std::string command = "localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 && !std::filesystem::exists(made + "/LC_NUMERIC")) {
            why_ = "localedef cannot make de_DE.UTF-8 (apt-get install locales)";
            return;
        }
        if (!HasComma(dir_.path())) {
            why_ = "de_DE.UTF-8 made by localedef has no decimal comma";
            return;
        }
        locpath_ = dir_.path();
    }

    // Empty when the locale is there; else why it cannot be had.
    const std::string& Missing() const { return why_; }
    // The LOCPATH that finds it; empty for the system's locales.
    const std::string& LocPath() const { return locpath_; }
    // The environment of a program run in that locale as a German user's desktop
    // has it: LANG, with no LC_ALL or LC_NUMERIC to override it (an empty value
    // counts as unset).
    std::vector<std::string> Environment() const {
        std::vector<std::string> env = {std::string("LANG=") + kName, "LC_ALL=", "LC_NUMERIC="};
        if (!locpath_.empty())
            env.push_back("LOCPATH=" + locpath_);
        return env;
    }
    // The whole locale of this process set to it (true), as Qt sets the user's.
    bool Enter() const {
        if (!locpath_.empty())
            ::setenv("LOCPATH", locpath_.c_str(), 1);
        return std::setlocale(LC_ALL, kName) != nullptr;
    }
    // Back to the C locale, where every test program starts.
    static void Leave() { std::setlocale(LC_ALL, "C"); }

  private:
    // Whether the locale, found through `locpath` (empty: the system's), writes a
    // decimal comma. The process's own locale is C again afterwards.
    static bool HasComma(const std::string& locpath) {
        if (!locpath.empty())
            ::setenv("LOCPATH", locpath.c_str(), 1);
        const bool comma = std::setlocale(LC_NUMERIC, kName) != nullptr &&
                           std::string(std::localeconv()->decimal_point) == ",";
        std::setlocale(LC_NUMERIC, "C");
        if (!locpath.empty())
            ::unsetenv("LOCPATH");
        return comma;
    }

    TempDir dir_;
    std::string locpath_;
    std::string why_;
};

// Skips the test when the locale cannot be had outside CI; fails inside it, where
// .ci/run installs the locales package.
#define REQUIRE_COMMA_LOCALE(locale)                    \
    do {                                                \
        if ((locale).Missing().empty())                 \
            break;                                      \
        const char* ci = std::getenv("CI");             \
        if (ci != nullptr && std::string(ci) == "true") \
            FAIL() << (locale).Missing();               \
        GTEST_SKIP() << (locale).Missing();             \
    } while (false)

}  // namespace kelvora::test

// The manual page kelvora(1) names every option kelvora --help shows, and no other:
// a new option cannot be left out of either.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace docs {
namespace {

// Every option a text names: "--word" or the legacy "-word", after a blank, "[", "(" or
// "\"" or at a line's start (so "k10temp-pci-00c3" names none).
std::set<std::string> OptionsNamed(const std::string& text) {
    static const std::regex option(R"((?:^|[\s\[\("])(--?[a-z][a-z0-9-]*))");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        found.insert((*it)[1].str());
    return found;
}

// The heading lines (the line after each ".TP") of the page's OPTIONS section, with
// roff's escaped hyphens ("\-") as plain ones.
std::string OptionHeadings(std::istream& page) {
    std::string headings;
    std::string line;
    bool inOptions = false;
    bool heading = false;
    while (std::getline(page, line)) {
        if (line.rfind(".SH", 0) == 0) {
            inOptions = line == ".SH OPTIONS";
            continue;
        }
        if (inOptions && heading)
            headings += line + "\n";
        heading = inOptions && line == ".TP";
    }
    return std::regex_replace(headings, std::regex(R"(\\-)"), "-");
}

std::string HelpText() {
    std::string text;
    FILE* out = ::popen(KELVORA_BINARY " --help", "r");
    if (out == nullptr)
        return text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0)
        text.append(buffer, n);
    ::pclose(out);
    return text;
}

std::set<std::string> Missing(const std::set<std::string>& from, const std::set<std::string>& in) {
    std::set<std::string> missing;
    for (const std::string& name : from) {
        if (!in.contains(name))
            missing.insert(name);
    }
    return missing;
}

std::string Joined(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += " " + name;
    return text;
}

TEST(ManPage, HeadsAnEntryForEveryOptionOfTheHelpAndForNoOther) {
    std::ifstream page(KELVORA_TEST_DIR "/../docs/kelvora.1");
    ASSERT_TRUE(page);
    const std::set<std::string> documented = OptionsNamed(OptionHeadings(page));
    const std::set<std::string> helped = OptionsNamed(HelpText());
    // The help names the options of every part of the program, the legacy one included.
    ASSERT_TRUE(helped.contains("--hwmon-map"));
    ASSERT_TRUE(helped.contains("--json"));
    ASSERT_TRUE(helped.contains("-nosmbus"));
    EXPECT_EQ(Missing(helped, documented), std::set<std::string>())
        << "options of --help the page lacks:" << Joined(Missing(helped, documented));
    EXPECT_EQ(Missing(documented, helped), std::set<std::string>())
        << "options of the page --help lacks:" << Joined(Missing(documented, helped));
}

// The text of a file.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every environment variable the program's sources read by name.
std::set<std::string> VariablesRead() {
    static const std::regex read(
        R"re(\b(?:getenv|env|qgetenv|qEnvironmentVariableIsEmpty)\("([A-Z_]+)"\))re");
    static const std::regex named(R"re(constexpr char k\w+\[\] = "([A-Z][A-Z_]*_[A-Z_]+)";)re");
    std::set<std::string> found;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(KELVORA_TEST_DIR "/../src")) {
        if (entry.path().extension() != ".cpp")
            continue;
        const std::string text = FileText(entry.path());
        for (const std::regex* pattern : {&read, &named}) {
            for (auto it = std::sregex_iterator(text.begin(), text.end(), *pattern);
                 it != std::sregex_iterator(); ++it)
                found.insert((*it)[1].str());
        }
    }
    return found;
}

// Every variable the program reads is told in the ENVIRONMENT section.
TEST(ManPage, TellsEveryEnvironmentVariableTheProgramReads) {
    const std::string page = FileText(KELVORA_TEST_DIR "/../docs/kelvora.1");
    const size_t start = page.find("\n.SH ENVIRONMENT\n");
    ASSERT_NE(start, std::string::npos);
    const std::string section = page.substr(start, page.find("\n.SH ", start + 1) - start);
    const std::set<std::string> read = VariablesRead();
    ASSERT_TRUE(read.contains("KELVORA_REGISTRY"));
    ASSERT_TRUE(read.contains("DBUS_SESSION_BUS_ADDRESS"));
    for (const std::string& name : read)
        EXPECT_NE(section.find(name), std::string::npos) << name;
}

// The parts a reader of a manual page looks for.
TEST(ManPage, HasTheSectionsOfAProgramsPage) {
    std::ifstream page(KELVORA_TEST_DIR "/../docs/kelvora.1");
    ASSERT_TRUE(page);
    std::stringstream text;
    text << page.rdbuf();
    for (const char* section :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "FILES"})
        EXPECT_NE(text.str().find(std::string("\n.SH ") + section + "\n"), std::string::npos)
            << section;
}

}  // namespace
}  // namespace docs

/*
 * Checks how the user's language is found on Linux: MessagesLocale picks a locale name from the
 * environment, and LangIdFromLocale turns such a name into a Windows language id. The tables pair
 * inputs with results, and a fake lookup takes the place of the real environment.
 */
#include "platform/linux/env_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kelvora {
namespace {

using namespace linux_platform;

// Charset and modifier do not affect the id, and a hyphen or a lower-case country is accepted. An
// unknown country falls back to the language's default, as en_ZZ gives 0x0409; an unknown language
// gives 0.
TEST(EnvLanguage, LocaleNamesGiveWindowsLanguageIds) {
    const struct {
        const char* locale;
        uint16_t id;
    } cases[] = {
        {"en_US", 0x0409},
        {"en_US.UTF-8", 0x0409},
        {"en_GB.UTF-8", 0x0809},
        {"de_DE", 0x0407},
        {"de_DE@euro", 0x0407},
        {"de_DE.ISO-8859-15@euro", 0x0407},
        {"de_AT.UTF-8", 0x0C07},
        {"fr_FR.UTF-8", 0x040C},
        {"fr_CA", 0x0C0C},
        {"es_ES.UTF-8", 0x0C0A},
        {"it_IT", 0x0410},
        {"nl_NL", 0x0413},
        {"ja_JP.eucJP", 0x0411},
        {"pt_BR", 0x0416},
        {"zh_TW", 0x0404},
        {"en-us", 0x0409},
        {"en_ZZ", 0x0409},
        {"de", 0x0407},
        {"fr_XX.UTF-8", 0x040C},
        {"C", 0x0000},
        {"C.UTF-8", 0x0000},
        {"POSIX", 0x0000},
        {"", 0x0000},
        {"xx_YY", 0x0000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LangIdFromLocale(c.locale), c.id) << c.locale;
}

TEST(EnvLanguage, TheFirstNonEmptyOfLcAllLcMessagesLang) {
    const struct {
        std::map<std::string, std::string> env;
        const char* chosen;
    } cases[] = {
        {{{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_US"}}, "de_DE"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_US"}}, "fr_FR"},
        {{{"LC_MESSAGES", ""}, {"LANG", "en_GB.UTF-8"}}, "en_GB.UTF-8"},
        {{{"LC_CTYPE", "de_DE"}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        // Like getenv, this gives null for an unset name and an empty string for a set but empty
        // one; both are passed over.
        const auto env = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(MessagesLocale(env), c.chosen);
    }
}

}  // namespace
}  // namespace kelvora

#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/language.h"

namespace kelvora::linux_platform {

// The Windows language identifier of a POSIX locale name such as "de_DE.UTF-8@euro":
// the codeset and modifier are ignored, a language with an unlisted territory gets the
// identifier of its main territory, and "C", "POSIX" and unknown names give 0x0000.
uint16_t LangIdFromLocale(std::string_view locale);

// The locale that decides the language of messages: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG; empty when none is set.
std::string_view MessagesLocale(const std::function<const char*(const char*)>& env);

// The user's language from this process's environment.
class EnvLanguage : public Language {
  public:
    uint16_t UserDefaultLangId() override;
};

}  // namespace kelvora::linux_platform

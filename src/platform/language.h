#pragma once
#include <cstdint>

namespace kelvora {

// The user's language as a Windows language identifier (0x0409 English, United States).
class Language {
  public:
    virtual ~Language() = default;
    virtual uint16_t UserDefaultLangId() = 0;
};

}  // namespace kelvora

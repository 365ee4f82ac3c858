#pragma once
#include <string>

namespace kelvora {

// What the platform reports of itself, in the terms the program was designed for:
// platform 1 is the Windows 9x family (no driver needed for port access), platform 2
// the NT family, where port access must be obtained first.
inline constexpr int kPlatform9x = 1;
inline constexpr int kPlatformNt = 2;

class IoPrivilege {
  public:
    virtual ~IoPrivilege() = default;
    virtual int PlatformId() = 0;
    virtual int MajorVersion() = 0;
    // Obtains access to every port 0..0xFFFF for the rest of the process. On failure
    // returns false and fills `why` with the text the user is shown.
    [[nodiscard]] virtual bool ObtainPortAccess(std::string& why) = 0;
};

}  // namespace kelvora

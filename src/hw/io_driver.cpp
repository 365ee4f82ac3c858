/*
 * Asks the platform for port access where it is needed and reports a refusal to the user. The
 * major version is stored before the request, so it is kept even when access is refused.
 */
#include "hw/io_driver.h"

#include <string>

#include "platform/io_privilege.h"
#include "platform/notifier.h"
#include "system.h"

namespace kelvora {

int OpenIoDriver(System& s) {
    IoPrivilege& io = *s.platform.io;
    if (io.PlatformId() != kPlatformNt)
        return 1;  // the 9x family needs nothing
    s.hw.NtMajorVersion = io.MajorVersion();
    std::string why;
    if (!io.ObtainPortAccess(why)) {
        s.platform.notifier->MessageBox(why, "Kelvora", MessageIcon::Warning, MessageButtons::Ok);
        return 0;
    }
    return 1;
}

}  // namespace kelvora

#pragma once

namespace kelvora {

struct System;

// Obtains port access for the process. 1 when every port may be used. On failure the
// user is shown why (message box, caption "Kelvora") and 0 is returned.
[[nodiscard]] int OpenIoDriver(System& s);

}  // namespace kelvora

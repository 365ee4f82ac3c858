#include "app/once_command.h"

#include "app/once_report.h"
#include "app/start_up.h"
#include "hw/io_driver.h"
#include "monitor/channel_tests.h"
#include "monitor/refresh.h"
#include "platform/read_only_registry.h"
#include "system.h"

namespace kelvora {

namespace {

// The start-up sequence through the limits with the registry only read: values that
// LoadSettings would write are taken from the defaults in memory. No log is opened
// and no timer started.
void StartUpReadingOnly(System& s) {
    RegistryStore* const store = s.platform.registry;
    if (store == nullptr) {
        StartUpThrough(s, StartUpStep::Limits);
        return;
    }
    ReadOnlyRegistry readOnly(*store);
    s.platform.registry = &readOnly;
    StartUpThrough(s, StartUpStep::Limits);
    s.platform.registry = store;
}

}  // namespace

int RunOnceCommand(System& s, bool json, std::FILE* out) {
    if (OpenIoDriver(s) == 0)
        return 1;
    StartUpReadingOnly(s);
    // As the monitor's first cycle reads: a few tries, and with a bus lock held past
    // them the channels are not read, rather than reported as the empty readings.
    RefreshReadings(s);
    EvaluateChannelTests(s, false);
    if (json) {
        PrintOnceJson(s, out);
    } else {
        PrintOnceTable(s, out);
    }
    return 0;
}

}  // namespace kelvora

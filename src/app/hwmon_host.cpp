/*
 * Joins the kernel's sensors with the registry's channel mapping and offers both as a Platform's
 * seams, or builds no host when there is nothing to read.
 */
#include "app/hwmon_host.h"

#include <cstdio>
#include <string>

#include "app/hwmon_settings.h"

namespace kelvora {

std::unique_ptr<HwmonHost> HwmonHost::OpenOrSay(const Options& o, RegistryUse use) {
    std::string error;
    std::unique_ptr<linux_platform::HwmonChannelSource> source =
        linux_platform::HwmonChannelSource::Open(error);
    if (source == nullptr) {
        std::fprintf(stderr, "kelvora: the kernel's sensors cannot be read: %s\n", error.c_str());
        return nullptr;
    }
    if (source->Devices().empty()) {
        std::fprintf(stderr,
                     "kelvora: this machine has no hwmon device: the kernel publishes no sensor "
                     "under /sys/class/hwmon\n");
        return nullptr;
    }
    std::unique_ptr<HwmonHost> host(new HwmonHost(o, use));
    // The host comes first because its registry holds the stored mapping. The source keeps using
    // deviceLines_, which is declared before source_ and so is destroyed after it.
    source->Map(LoadHwmonMapping(&host->registry_.Store(), source->Devices(), o.hwmonMap));
    source->TellTo(&host->deviceLines_);
    host->source_ = std::move(source);
    return host;
}

Platform HwmonHost::Seams() {
    return seams_.Seams(registry_.Store(), *source_);
}

void HwmonHost::LendTo(Platform& p) {
    seams_.LendTo(p, registry_.Store(), *source_);
}

}  // namespace kelvora

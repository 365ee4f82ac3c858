#include "platform/linux/metrics_http.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace kelvora::linux_platform {

namespace {

#ifndef KELVORA_METRICS_MODULE
#error "KELVORA_METRICS_MODULE names the installed metrics HTTP module"
#endif

// The directory of the running program ("" when it cannot be told).
std::string ProgramDirectory() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

// The module beside the program (a build tree), else the installed one. Only these
// two absolute paths are tried: the loader's search path never chooses the module.
void* LoadModule(std::string& why) {
    const std::string directory = ProgramDirectory();
    const std::string candidates[] = {
        directory.empty() ? std::string() : directory + "/" + kMetricsHttpModuleName,
        KELVORA_METRICS_MODULE};
    for (const std::string& path : candidates) {
        if (path.empty() || access(path.c_str(), R_OK) != 0)
            continue;
        if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return module;
        const char* error = dlerror();
        why = error != nullptr ? error : "the metrics module cannot be loaded";
        return nullptr;
    }
    why = std::string("no ") + kMetricsHttpModuleName + " beside the program or at " +
          KELVORA_METRICS_MODULE;
    return nullptr;
}

template <typename Function>
Function Bound(void* module, const char* name) {
    return reinterpret_cast<Function>(dlsym(module, name));
}

}  // namespace

MetricsHttp::~MetricsHttp() {
    if (server_ != nullptr)
        stop_(server_);
    // The module stays loaded: its threads are gone, and unloading gains nothing.
}

bool MetricsHttp::Start(const std::string& address, int port, const char* contentType,
                        std::string& why) {
    module_ = LoadModule(why);
    if (module_ == nullptr)
        return false;
    const auto start = Bound<KelvoraMetricsHttpStart>(module_, kMetricsHttpStartName);
    publish_ = Bound<KelvoraMetricsHttpPublish>(module_, kMetricsHttpPublishName);
    stop_ = Bound<KelvoraMetricsHttpStop>(module_, kMetricsHttpStopName);
    if (start == nullptr || publish_ == nullptr || stop_ == nullptr) {
        why = "the metrics module lacks its calls";
        return false;
    }
    char reason[256] = {};
    server_ = start(address.c_str(), port, contentType, reason, sizeof reason);
    if (server_ == nullptr) {
        why = reason;
        return false;
    }
    return true;
}

void MetricsHttp::Publish(std::string_view text) {
    if (server_ != nullptr)
        publish_(server_, text.data(), text.size());
}

}  // namespace kelvora::linux_platform

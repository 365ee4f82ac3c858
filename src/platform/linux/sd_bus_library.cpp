/*
 * Loads a shared library and fills the function pointers by symbol name, all or nothing. The
 * handle keeps the library mapped until the destructor closes it, so the pointers may be called
 * only while the object lives and Loaded() is true.
 */
#include "platform/linux/sd_bus_library.h"

#include <dlfcn.h>

namespace kelvora::linux_platform {

template <typename Function>
bool SdBusLibrary::Bind(Function& f, const char* name) {
    // POSIX guarantees that dlsym's object pointer converts to a function pointer.
    f = reinterpret_cast<Function>(dlsym(handle_, name));
    return f != nullptr;
}

SdBusLibrary::SdBusLibrary(const char* library) {
    handle_ = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr)
        return;
    // The chain stops at the first missing name, so callers must ask Loaded() rather than test one
    // pointer.
    const bool bound =
        Bind(open_system, "sd_bus_open_system") && Bind(match_signal, "sd_bus_match_signal") &&
        Bind(slot_unref, "sd_bus_slot_unref") &&
        Bind(flush_close_unref, "sd_bus_flush_close_unref") &&
        Bind(message_read, "sd_bus_message_read") && Bind(call_method, "sd_bus_call_method") &&
        Bind(error_free, "sd_bus_error_free") && Bind(message_unref, "sd_bus_message_unref") &&
        Bind(process, "sd_bus_process") && Bind(get_fd, "sd_bus_get_fd");
    if (!bound) {
        dlclose(handle_);
        handle_ = nullptr;
    }
}

SdBusLibrary::~SdBusLibrary() {
    if (handle_ != nullptr)
        dlclose(handle_);
}

}  // namespace kelvora::linux_platform

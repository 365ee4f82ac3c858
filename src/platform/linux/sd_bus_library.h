#pragma once
#include <systemd/sd-bus.h>

namespace kelvora::linux_platform {

// The sd-bus calls of libsystemd that logind's power requests use, bound at run
// time. The program does not link libsystemd: only the object that asks for it
// (the power seam of a run on this machine) loads it and the libraries it needs.
// The types come from the build's sd-bus.h, so a call that does not match it
// fails to compile.
class SdBusLibrary {
  public:
    // The library's name as the dynamic loader finds it (its soname).
    static constexpr const char* kSoname = "libsystemd.so.0";

    // Loads `library` and binds every call; Loaded() is false when the library
    // cannot be loaded or lacks one of them.
    explicit SdBusLibrary(const char* library = kSoname);
    ~SdBusLibrary();
    SdBusLibrary(const SdBusLibrary&) = delete;
    SdBusLibrary& operator=(const SdBusLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }

    decltype(&::sd_bus_open_system) open_system = nullptr;
    decltype(&::sd_bus_match_signal) match_signal = nullptr;
    decltype(&::sd_bus_slot_unref) slot_unref = nullptr;
    decltype(&::sd_bus_flush_close_unref) flush_close_unref = nullptr;
    decltype(&::sd_bus_message_read) message_read = nullptr;
    decltype(&::sd_bus_call_method) call_method = nullptr;
    decltype(&::sd_bus_error_free) error_free = nullptr;
    decltype(&::sd_bus_message_unref) message_unref = nullptr;
    decltype(&::sd_bus_process) process = nullptr;
    decltype(&::sd_bus_get_fd) get_fd = nullptr;

  private:
    template <typename Function>
    bool Bind(Function& f, const char* name);

    void* handle_ = nullptr;
};

}  // namespace kelvora::linux_platform

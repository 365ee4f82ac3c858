#pragma once
#include <memory>
#include <string>

namespace kelvora {

// A lock shared between processes by its name. Created or opened without being
// taken; released by its holder; released by the system when the holder dies.
class NamedMutex {
  public:
    virtual ~NamedMutex() = default;
    // Waits for the lock, but not for long (about a second, well below a monitor
    // cycle): another program holding it must never freeze this one. True when it is
    // held; false when another holder kept it, and then Release must not be called.
    [[nodiscard]] virtual bool Wait() = 0;
    virtual void Release() = 0;
};

class NamedMutexFactory {
  public:
    virtual ~NamedMutexFactory() = default;
    // Returns null when the lock cannot be created.
    virtual std::unique_ptr<NamedMutex> Create(const std::string& name) = 0;
};

}  // namespace kelvora

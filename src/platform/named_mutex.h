#pragma once
#include <memory>
#include <string>

namespace kelvora {

// A lock shared between processes by its name. Created or opened without being
// taken; taken with an unbounded wait; released by its holder; released by the
// system when the holder dies.
class NamedMutex {
  public:
    virtual ~NamedMutex() = default;
    virtual void Wait() = 0;
    virtual void Release() = 0;
};

class NamedMutexFactory {
  public:
    virtual ~NamedMutexFactory() = default;
    // Returns null when the lock cannot be created.
    virtual std::unique_ptr<NamedMutex> Create(const std::string& name) = 0;
};

}  // namespace kelvora

#pragma once

#include "platform/named_mutex.h"

namespace kelvora {

// Holds a shared named lock for one scope and releases it on every path; a null
// lock is no lock (none was created, or the path does not need one). The wait is
// bounded: when another holder keeps the lock past it, the hold is not held and
// the caller leaves the shared hardware alone.
class MutexHold {
  public:
    explicit MutexHold(NamedMutex* mutex) : mutex_(mutex) {
        if (mutex_ != nullptr && !mutex_->Wait()) {
            mutex_ = nullptr;
            held_ = false;
        }
    }
    ~MutexHold() {
        if (mutex_ != nullptr)
            mutex_->Release();
    }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;
    [[nodiscard]] bool Held() const { return held_; }

  private:
    NamedMutex* mutex_;
    bool held_ = true;
};

}  // namespace kelvora

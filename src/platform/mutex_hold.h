#pragma once

#include "platform/named_mutex.h"

namespace kelvora {

// Holds a shared named lock for one scope and releases it on every path; a null
// lock is no lock (none was created, or the path does not need one).
class MutexHold {
  public:
    explicit MutexHold(NamedMutex* mutex) : mutex_(mutex) {
        if (mutex_ != nullptr)
            mutex_->Wait();
    }
    ~MutexHold() {
        if (mutex_ != nullptr)
            mutex_->Release();
    }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

  private:
    NamedMutex* mutex_;
};

}  // namespace kelvora

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/named_mutex.h"

namespace kelvora::test {

// Named mutexes that record what happens to them, so a test can see which locks were
// created and that every wait was matched by a release.
struct MutexLog {
    std::vector<std::string> created;
    int waits = 0;
    int releases = 0;
    int held = 0;
};

class RecordingMutexFactory : public NamedMutexFactory {
  public:
    std::unique_ptr<NamedMutex> Create(const std::string& name) override {
        log.created.push_back(name);
        return std::make_unique<Mutex>(log);
    }
    MutexLog log;

  private:
    class Mutex : public NamedMutex {
      public:
        explicit Mutex(MutexLog& log) : log_(log) {}
        bool Wait() override {
            ++log_.waits;
            ++log_.held;
            return true;
        }
        void Release() override {
            ++log_.releases;
            --log_.held;
        }

      private:
        MutexLog& log_;
    };
};

}  // namespace kelvora::test

#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace kelvora::linux_platform {

// The latest text one writer (the monitor cycle) publishes for readers on other threads
// (the metrics server's, the textfile's): the writer copies its text in under a short
// lock into a buffer that keeps its capacity, so publishing allocates nothing once the
// buffer has held a text as long; a reader copies it out under the same lock and never
// sees half a text.
class PublishedText {
  public:
    explicit PublishedText(size_t capacity) { text_.reserve(capacity); }

    void Publish(std::string_view text) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            text_.assign(text.data(), text.size());
            ++generation_;
        }
        changed_.notify_all();
    }

    // The latest text into `out`; its generation (0: none published yet).
    uint64_t CopyLatest(std::string& out) const {
        std::lock_guard<std::mutex> hold(mutex_);
        out.assign(text_);
        return generation_;
    }

    // Waits until a text newer than generation `seen` is published or Close is called;
    // copies it into `out` and returns its generation, or 0 once closed.
    uint64_t WaitNewer(uint64_t seen, std::string& out) {
        std::unique_lock<std::mutex> hold(mutex_);
        changed_.wait(hold, [&] { return closed_ || generation_ > seen; });
        if (closed_)
            return 0;
        out.assign(text_);
        return generation_;
    }

    void Close() {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string text_;
    uint64_t generation_ = 0;
    bool closed_ = false;
};

}  // namespace kelvora::linux_platform

#pragma once
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/text_output.h"

namespace kelvora::linux_platform {

// Lines to a descriptor (normally standard output) written without ever blocking.
//
// A pipe, FIFO or terminal is written through a descriptor of its own opened
// non-blocking (/proc/self/fd/N), so the shared open file, and the shell's terminal,
// stay as they are; a socket is sent to without waiting; a regular file is written
// as it is (a file does not stall). Lines the reader does not take yet wait in a
// fixed buffer; lines that no longer fit are dropped whole and counted, and once the
// buffer has drained, a line saying how many were dropped comes before the next one.
// Nothing is allocated after construction.
class NonBlockingOutput : public TextOutput {
  public:
    // `capacity`: bytes waiting for the reader at most.
    explicit NonBlockingOutput(int fd, size_t capacity = 64 * 1024);
    ~NonBlockingOutput() override;
    NonBlockingOutput(const NonBlockingOutput&) = delete;
    NonBlockingOutput& operator=(const NonBlockingOutput&) = delete;

    void Write(std::string_view lines) override;

    // Lines dropped since the last notice.
    long Dropped() const { return dropped_; }

  private:
    enum class Kind { kFile, kStream, kSocket };
    void Drain();
    bool Append(std::string_view text);
    long Send(const char* data, size_t size);

    int fd_;
    bool ownFd_ = false;
    Kind kind_ = Kind::kFile;
    std::unique_ptr<char[]> buffer_;
    size_t capacity_;
    size_t start_ = 0, end_ = 0;  // the bytes waiting: buffer_[start_, end_)
    long dropped_ = 0;
};

// Lines to a descriptor, every byte of them, waiting for the reader as long as it
// takes: for runs on the virtual clock, whose output is their result and whose time
// does not pass while they wait (and which SIGTERM ends at any moment).
class BlockingOutput : public TextOutput {
  public:
    explicit BlockingOutput(int fd) : fd_(fd) {}
    void Write(std::string_view lines) override;

  private:
    int fd_;
};

}  // namespace kelvora::linux_platform

#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/linux/atomic_file.h"
#include "platform/linux/published_text.h"

namespace kelvora::linux_platform {

// Writes each published text to a file for node_exporter's textfile collector, on a
// thread of its own, so that the monitor cycle only hands the text over: the file is
// replaced atomically (a temporary file in its directory, then a rename), and is never
// written through a symbolic link, into a FIFO or a device, nor over another user's
// file. When it cannot be written the reason is told in one line, once until it can be
// written again; the monitor goes on either way.
class TextfileWriter {
  public:
    using Report = std::function<void(const std::string& message)>;
    TextfileWriter(std::string path, Report report, FileCalls calls = FileCalls());
    ~TextfileWriter();  // stops; a text handed over and not yet written is dropped
    TextfileWriter(const TextfileWriter&) = delete;
    TextfileWriter& operator=(const TextfileWriter&) = delete;

    // Hands `text` to the writer; allocates nothing once a text as long was handed over.
    void Publish(std::string_view text) { text_.Publish(text); }

    // Writes `text` to the file now, on the caller's thread; false (the reason told) when
    // it cannot be written.
    bool Write(std::string_view text);

  private:
    void Run();

    std::string path_;
    Report report_;
    FileCalls calls_;
    PublishedText text_;
    std::string told_;  // the reason last told; empty once a write succeeded
    std::thread thread_;
};

// Why `path` may not be replaced (a link, no regular file, another user's file); empty
// when it may, or when it does not exist yet.
std::string TextfileRefusal(const std::string& path);

}  // namespace kelvora::linux_platform

#include "platform/linux/textfile_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kelvora::linux_platform {

namespace {

// Room for a whole board's text.
constexpr size_t kTextCapacity = 32 * 1024;

}  // namespace

std::string TextfileRefusal(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::string() : std::strerror(errno);
    if (S_ISLNK(st.st_mode))
        return "it is a symbolic link, which is never followed";
    if (!S_ISREG(st.st_mode))
        return "it is not a regular file";
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return "it belongs to another user";
    return {};
}

TextfileWriter::TextfileWriter(std::string path, Report report, FileCalls calls)
    : path_(std::move(path)),
      report_(std::move(report)),
      calls_(std::move(calls)),
      text_(kTextCapacity),
      thread_([this] { Run(); }) {}

TextfileWriter::~TextfileWriter() {
    text_.Close();
    thread_.join();
}

bool TextfileWriter::Write(std::string_view text) {
    std::string why = TextfileRefusal(path_);
    const bool ok = why.empty() && ReplaceFileAtomically(path_, text, calls_, why);
    if (ok) {
        told_.clear();
        return true;
    }
    if (why != told_) {
        report_("the metrics file " + path_ + " cannot be written (" + why +
                "); monitoring goes on");
        told_ = why;
    }
    return false;
}

void TextfileWriter::Run() {
    std::string text;
    uint64_t seen = 0;
    for (;;) {
        const uint64_t generation = text_.WaitNewer(seen, text);
        if (generation == 0)
            break;
        seen = generation;
        Write(text);
    }
}

}  // namespace kelvora::linux_platform

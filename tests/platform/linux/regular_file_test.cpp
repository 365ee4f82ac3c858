#include "platform/linux/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/temp_dir.h"

namespace kelvora {
namespace {

using namespace linux_platform;

// How many read system calls this process has made, as the kernel counts them; -1
// where the kernel keeps no such count.
long long ReadCalls() {
    const int fd = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[512] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    const char* at = n > 0 ? std::strstr(text, "syscr: ") : nullptr;
    return at == nullptr ? -1 : std::atoll(at + 7);
}

// The read calls one ReadRegularFile makes, less what counting itself costs.
long long ReadCallsOf(const std::string& path, size_t maxBytes, std::string& text,
                      FileRead& result) {
    const long long a = ReadCalls();
    const long long b = ReadCalls();
    result = ReadRegularFile(path, maxBytes, text);
    const long long c = ReadCalls();
    return (c - b) - (b - a);
}

// A file whose size fstat() gives is read whole in one read: room for one byte more
// shows its end, with no further read that finds nothing.
TEST(RegularFile, AFileIsReadWholeInOneRead) {
    if (ReadCalls() < 0)
        GTEST_SKIP() << "the kernel counts no read calls here (/proc/self/io)";
    test::TempDir dir;
    const std::string path = dir.File("file");
    for (const size_t size : {size_t{1}, size_t{2509}, size_t{8192}, size_t{70000}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, 'x');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('a' + i % 26);
        test::WriteText(path, bytes);
        std::string text;
        FileRead result = FileRead::kFailed;
        EXPECT_EQ(ReadCallsOf(path, kMaxInputFileBytes, text, result), 1);
        EXPECT_EQ(result, FileRead::kRead);
        EXPECT_EQ(text, bytes);
    }
}

// The limit holds to the byte, and an empty file is read as empty.
TEST(RegularFile, SizesAtTheLimit) {
    test::TempDir dir;
    const std::string path = dir.File("file");
    const struct {
        size_t size;
        size_t limit;
        FileRead result;
    } cases[] = {
        {0, 16, FileRead::kRead},
        {16, 16, FileRead::kRead},
        {17, 16, FileRead::kTooLarge},
        {100000, 16, FileRead::kTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        test::WriteText(path, std::string(c.size, 'r'));
        std::string text = "before";
        EXPECT_EQ(ReadRegularFile(path, c.limit, text), c.result);
        EXPECT_EQ(text, c.result == FileRead::kRead ? std::string(c.size, 'r') : "");
    }
}

}  // namespace
}  // namespace kelvora

// Output that never waits for its reader: lines that do not fit are dropped whole and
// counted, a notice follows once the reader takes again, and nothing else changes.
#include "platform/linux/nonblocking_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/allocation_counter.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using linux_platform::NonBlockingOutput;

std::string Line(int i) {
    return "line " + std::to_string(i) + " " + std::string(90, 'x') + "\n";
}

std::string ReadAll(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    ::fcntl(fd, F_SETFL, flags);
    return text;
}

// Writes `count` lines to a stream nobody reads, in a child that must finish in
// 20 seconds (a write that waited would wait forever); 0 when it did.
template <typename F>
int InAChild(F f) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

struct StreamCase {
    const char* name;
    bool socket;
};

class StalledReader : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StalledReader, NeverWaitsDropsWholeLinesAndSaysSoWhenItFlowsAgain) {
    int fds[2];
    if (GetParam().socket) {
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    } else {
        ASSERT_EQ(::pipe(fds), 0);
    }
    const int reader = fds[0], writer = fds[1];
    const int before = ::fcntl(writer, F_GETFL);
    EXPECT_EQ(InAChild([&] {
                  NonBlockingOutput out(writer, 8 * 1024);
                  for (int i = 0; i < 5000; ++i)
                      out.Write(Line(i));
                  if (out.Dropped() == 0)
                      return 1;  // the reader never fell behind: no test
                  // The shared description is untouched: the shell's terminal or the
                  // next program on the pipe sees no non-blocking flag.
                  if (::fcntl(writer, F_GETFL) != before)
                      return 2;
                  // The reader takes again; the next line brings the notice.
                  std::string got = ReadAll(reader);
                  out.Write(Line(9999));
                  got += ReadAll(reader);
                  // What came is the first lines, whole and in order, then the notice
                  // of those dropped, then the new line.
                  int kept = 0;
                  size_t at = 0;
                  while (got.compare(at, Line(kept).size(), Line(kept)) == 0)
                      at += Line(kept++).size();
                  const std::string notice = "kelvora: " + std::to_string(5000 - kept) +
                                             " lines of output were dropped while the output "
                                             "was not read\n";
                  if (kept == 0 || got.substr(at) != notice + Line(9999))
                      return 3;
                  return out.Dropped() == 0 ? 0 : 4;
              }),
              0);
    ::close(reader);
    ::close(writer);
}

INSTANTIATE_TEST_SUITE_P(Streams, StalledReader,
                         ::testing::Values(StreamCase{"Pipe", false}, StreamCase{"Socket", true}),
                         test::CaseName());

TEST(NonBlockingOutput, AFileGetsEveryLine) {
    test::TempDir dir;
    const std::string path = dir.File("out.txt");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    std::string expected;
    {
        NonBlockingOutput out(fd, 1024);
        for (int i = 0; i < 200; ++i) {
            out.Write(Line(i));
            expected += Line(i);
        }
        EXPECT_EQ(out.Dropped(), 0);
    }
    ::close(fd);
    EXPECT_EQ(test::ReadText(path), expected);
}

// Writing, dropping and the notice allocate nothing: the console report and the
// trace are written from the monitor cycle.
TEST(NonBlockingOutput, WritesAllocateNothing) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    NonBlockingOutput out(fds[1], 8 * 1024);
    const std::string line = Line(1);
    size_t allocations = 0;
    {
        test::AllocationCounter counter;
        for (int i = 0; i < 2000; ++i)
            out.Write(line);
        allocations = counter.Count();
    }
    EXPECT_GT(out.Dropped(), 0);
    ReadAll(fds[0]);
    {
        test::AllocationCounter counter;
        out.Write(line);  // with the notice
        allocations += counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace
}  // namespace kelvora

/*
 * Runs TextfileWriter on real files in a temporary directory and checks three things: what Write
 * returns, what is on disk afterwards and which lines were reported. Told collects the reports
 * through the callback given to the writer's constructor. Where Write is called directly its
 * result can be checked at once, while text handed to Publish has to be waited for. The refusal
 * test takes one writer through refusal, success and refusal again, because the number of reports
 * depends on that order.
 */
#include "platform/linux/textfile_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/run_kelvora.h"
#include "support/temp_dir.h"

namespace kelvora::linux_platform {
namespace {

struct Told {
    std::vector<std::string> lines;
    // The callback holds a pointer to this object, so the Told must outlive the writer. The tests
    // declare it first, which destroys it last.
    TextfileWriter::Report Report() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

TEST(TextfileWriter, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    const std::string file = dir.File("kelvora.prom");
    test::WriteText(file, "old\n");
    Told told;
    TextfileWriter writer(file, told.Report());
    EXPECT_TRUE(writer.Write("kelvora_cycles_total 1\n"));
    EXPECT_EQ(test::ReadText(file), "kelvora_cycles_total 1\n");
    // The whole directory is compared, so a leftover under any name fails the test.
    EXPECT_EQ(test::FilesBelow(dir.path()), std::vector<std::string>{"kelvora.prom"});
    EXPECT_TRUE(told.lines.empty());
}

// The writer's thread writes what is handed over.
TEST(TextfileWriter, WritesWhatIsPublishedOnItsOwnThread) {
    test::TempDir dir;
    const std::string file = dir.File("kelvora.prom");
    Told told;
    TextfileWriter writer(file, told.Report());
    writer.Publish("kelvora_cycles_total 7\n");
    // Ends on a match or after 100 sleeps of 100 ms, about ten seconds; the expectation after it
    // gives the verdict.
    for (int waited = 0; waited < 100 && test::ReadText(file) != "kelvora_cycles_total 7\n";
         ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(test::ReadText(file), "kelvora_cycles_total 7\n");
}

// What is in the file's place decides: a link is never followed, a FIFO or a directory
// never written; each refusal is told once, and again only after a write succeeded.
TEST(TextfileWriter, RefusesWhatIsNoFileOfItsOwnAndTellsItOnce) {
    test::TempDir dir;
    const std::string target = dir.File("target");
    test::WriteText(target, "kept\n");
    // The lambdas convert to plain function pointers, so they can capture nothing and get both
    // paths as arguments.
    const struct {
        const char* name;
        void (*make)(const std::string& path, const std::string& target);
        const char* reason;
    } cases[] = {
        {"link",
         [](const std::string& p, const std::string& t) {
             ASSERT_EQ(symlink(t.c_str(), p.c_str()), 0);
         },
         "it is a symbolic link, which is never followed"},
        {"fifo",
         [](const std::string& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "it is not a regular file"},
        {"other",
         [](const std::string& p, const std::string&) {
             test::WriteText(p, "another user's\n");
             // Giving a file to another owner needs privileges, so this case depends on the
             // account the test runs under.
             ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0);
         },
         "it belongs to another user"},
        {"dir",
         [](const std::string& p, const std::string&) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); },
         "it is not a regular file"},
    };
    for (const auto& c : cases) {
        const std::string file = dir.File(std::string(c.name) + ".prom");
        c.make(file, target);
        Told told;
        TextfileWriter writer(file, told.Report());
        EXPECT_FALSE(writer.Write("a 1\n")) << c.name;
        EXPECT_FALSE(writer.Write("a 2\n")) << c.name;
        ASSERT_EQ(told.lines.size(), 1u) << c.name;
        EXPECT_EQ(told.lines[0], "the metrics file " + file + " cannot be written (" + c.reason +
                                     "); monitoring goes on");
        EXPECT_EQ(test::ReadText(target), "kept\n") << c.name;
        // Once the place is a file again the text is written, and a later refusal is told anew.
        ASSERT_EQ(std::system(("rm -rf '" + file + "'").c_str()), 0);
        EXPECT_TRUE(writer.Write("a 3\n")) << c.name;
        // The regular file just written must go first: symlink, mkfifo and mkdir fail on a name
        // that exists.
        ASSERT_EQ(std::system(("rm -f '" + file + "'").c_str()), 0);
        c.make(file, target);
        EXPECT_FALSE(writer.Write("a 4\n")) << c.name;
        EXPECT_EQ(told.lines.size(), 2u) << c.name;
    }
}

}  // namespace
}  // namespace kelvora::linux_platform

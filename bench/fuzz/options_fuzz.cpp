// libFuzzer target for the command line: the input's bytes split at NUL into the
// arguments (a real argv can hold no NUL). Any arguments parse or are refused with a
// one-line reason; what parses holds together as the combination checks promise.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "app/options.h"
#include "fuzz_check.h"

namespace {

using kelvora::Options;
using kelvora::fuzz::Check;

// Each NUL ends a word, even an empty one, and the bytes after the last NUL form the final word:
// a, NUL, b gives kelvora, a, b, while a lone NUL gives kelvora and two empty words.
std::vector<std::string> SplitArguments(const uint8_t* bytes, size_t size) {
    std::vector<std::string> words(1, "kelvora");
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(bytes[i]);
        }
    }
    // Empty input adds nothing, so the parser also meets a command line of the program name alone.
    if (size > 0)
        words.push_back(word);
    return words;
}

void CheckParsed(const Options& o) {
    // Each flag adds 0 or 1; simulateSeconds counts by being given, so a value of 0 still counts
    // as a command.
    const int commands =
        o.listBoards + o.info + o.once + o.simulateSeconds.has_value() + o.alertRules;
    Check(commands <= 1, "two commands parsed together");
    Check(!o.json || o.info || o.once, "--json parsed without --info or --once");
    Check(!(o.hardware && o.boardGiven), "--hardware parsed with --board");
    Check(o.actionsFile.empty() || !o.renderDir.empty(), "--actions parsed without --render");
    Check(o.hwmonMap.empty() || o.hwmon, "--hwmon-map parsed without --hwmon");
    for (const Options::HwmonMap& m : o.hwmonMap)
        Check(kelvora::IsHwmonChannelName(m.channel), "--hwmon-map took the channel " + m.channel);
    Check(!(o.serve && o.connect), "--serve parsed with --connect");
    Check(o.metricsPort >= 0 && o.metricsPort <= 65535, "--metrics took a port out of range");
    Check(o.plotWidth >= 300 && o.plotWidth <= 8000 && o.plotHeight >= 300 && o.plotHeight <= 8000,
          "--size took a picture size out of range");
    Check(o.plotLog.empty() || !o.plotOutput.empty(), "--plot parsed without --output");
    // Holds in both directions: the flag without that exact text fails, and so does the text
    // without the flag.
    Check(o.noSmbus == (o.legacyCommandLine == "-nosmbus"), "-nosmbus read otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::vector<std::string> words = SplitArguments(bytes, size);
    // These pointers lead into the strings of words, so words must stay unchanged until parsing is
    // over.
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    // A C argument vector ends in a null pointer that argc leaves out, hence words.size() and not
    // argv.size() in the call below.
    argv.push_back(nullptr);
    Options options;
    std::string error;
    try {
        if (kelvora::ParseCommandLine(static_cast<int>(words.size()), argv.data(), options, error))
            CheckParsed(options);
        else
            kelvora::fuzz::CheckOneLineMessage(error, "the command line parser");
    } catch (const std::exception& e) {
        kelvora::fuzz::Broken(std::string("the command line parser threw: ") + e.what());
    }
    return 0;
}

#include "app/history_graph_read.h"

#include <sys/types.h>

#include "platform/linux/regular_file.h"

namespace kelvora {

namespace {

// What the text gave: empty when records were read, else why there are none.
std::string Parsed(const std::string& name, const std::string& text, HistoryLogData& data) {
    switch (ParseHistoryLog(text, data)) {
        case HistoryParse::kRead:
            return {};
        case HistoryParse::kEmpty:
            return name + " holds no history records";
        case HistoryParse::kNotHistoryLog:
            break;
    }
    return name +
           " is not a history log of Kelvora (it does not begin with \"Kelvora History Log\")";
}

std::string Read(const std::string& path, const std::string& name, HistoryLogData& data) {
    using namespace linux_platform;
    data = HistoryLogData{};
    std::string text;
    const FileRead read = ReadRegularFile(path, kMaxHistoryLogBytes, text);
    if (read != FileRead::kRead)
        return name + " " + DescribeFileRead(read, kMaxHistoryLogBytes);
    return Parsed(name, text, data);
}

// The whole of the open stream from its start, left at its end again, where the log
// is written on (a switch from reading to writing needs a positioning call between).
bool ReadStream(std::FILE* log, std::string& text, bool& tooLarge) {
    std::fflush(log);
    tooLarge = false;
    bool ok = fseeko(log, 0, SEEK_END) == 0;
    const off_t size = ok ? ftello(log) : -1;
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxHistoryLogBytes) {
        tooLarge = size >= 0;
        std::clearerr(log);
        return false;
    }
    text.resize(static_cast<size_t>(size));
    std::rewind(log);
    const size_t got = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), log);
    text.resize(got);
    ok = std::ferror(log) == 0;
    std::clearerr(log);
    std::fseek(log, 0, SEEK_END);
    return ok;
}

}  // namespace

std::string ReadHistoryLogFile(const std::string& path, HistoryLogData& data) {
    return Read(path, path, data);
}

std::string ReadOpenHistoryLog(std::FILE* log, HistoryLogData& data) {
    data = HistoryLogData{};
    if (log == nullptr)
        return "no history log is open";
    std::string text;
    bool tooLarge = false;
    if (!ReadStream(log, text, tooLarge))
        return tooLarge ? "the history log is larger than " +
                              std::to_string(kMaxHistoryLogBytes >> 20) + " MiB"
                        : "the history log cannot be read";
    return Parsed("the history log", text, data);
}

int64_t OpenLogSize(std::FILE* log) {
    if (log == nullptr)
        return -1;
    const off_t at = ftello(log);  // the log is written at its end, where it stands
    return at < 0 ? -1 : static_cast<int64_t>(at);
}

}  // namespace kelvora

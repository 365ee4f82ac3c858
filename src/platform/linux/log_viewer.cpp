/*
 * Chooses the program that shows a log and predicts whether it could be started, without starting
 * it. ViewerCheckingLauncher passes the request to its recorder, then runs the name from LogViewer
 * through ProgramLookupError and turns an error into text with ViewerFailure. An empty string
 * means success.
 */
#include "platform/linux/log_viewer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "text/text_utf8.h"

namespace kelvora::linux_platform {

namespace {

// The search path of posix_spawnp when $PATH is unset.
constexpr const char* kDefaultPath = "/bin:/usr/bin";

// The regular-file test is needed because access with X_OK also succeeds on a directory that may
// be searched.
int ExecutableError(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EACCES;
    return access(path.c_str(), X_OK) == 0 ? 0 : errno;
}

}  // namespace

std::string LogViewer() {
    const char* viewer = std::getenv("KELVORA_VIEWER");
    return viewer != nullptr && viewer[0] != '\0' ? viewer : "xdg-open";
}

std::string ViewerFailure(const std::string& viewer, int error) {
    // strerrordesc_np gives untranslated text, and null for an unknown number, which is then shown
    // as a number.
    const char* description = strerrordesc_np(error);
    return "the viewer \"" + Utf8ToCp1252(FileNameToUtf8(viewer)) + "\" cannot be started: " +
           (description != nullptr ? description : "error " + std::to_string(error));
}

int ProgramLookupError(const std::string& program) {
    if (program.empty())
        return ENOENT;
    if (program.find('/') != std::string::npos)
        return ExecutableError(program);
    const char* variable = std::getenv("PATH");
    const std::string_view path = variable != nullptr ? variable : kDefaultPath;
    bool denied = false;
    // The bound includes path.size() so that a trailing colon still yields its empty entry: for
    // "/bin:" the second round starts at 5, the size, and looks in ".".
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find(':', start);
        if (end == std::string_view::npos)
            end = path.size();
        // An empty entry is the current directory.
        const std::string dir(end > start ? path.substr(start, end - start) : ".");
        const int error = ExecutableError(dir + "/" + program);
        if (error == 0)
            return 0;
        // A denied match does not end the search, as a later folder may hold a usable one; it only
        // decides the error when none does.
        denied = denied || error == EACCES;
        start = end + 1;
    }
    return denied ? EACCES : ENOENT;
}

std::string ViewerCheckingLauncher::ViewFile(const std::string& file, std::FILE* open) {
    const std::string failure = recorder_.ViewFile(file, open);
    if (!failure.empty())
        return failure;
    const std::string viewer = LogViewer();
    const int error = ProgramLookupError(viewer);
    return error == 0 ? std::string() : ViewerFailure(viewer, error);
}

}  // namespace kelvora::linux_platform

#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/linux/owned_file.h"
#include "platform/log_opener.h"

namespace kelvora::linux_platform {

// The logs as files of the user's own (OpenOwnedFile): a link, a FIFO, a device, a
// file of another user or a second name of another file planted under a log's name
// is refused, never written through and never emptied, and the report says so once
// per log; the log is then off, as for any log that cannot be opened. The streams
// write whole lines only (OpenLogStream): what a full disk costs is said through the
// same report, as it was when the log was opened. A root run started through sudo
// creates the logs as the invoking user's and takes that user's logs as its own, so
// that the user's own runs in the same directory go on with them.
class OwnedLogOpener : public LogOpener {
  public:
    using Report = std::function<void(const std::string& message)>;
    OwnedLogOpener();
    std::FILE* Open(const char* name, bool clear, bool& created) override;
    // Where the messages go; stderr ("kelvora: ...") unless replaced.
    void SetReport(Report report) { report_ = std::move(report); }
    // For whom new logs are created besides the running user (none: only for it).
    void SetOwner(std::optional<FileOwner> owner) { owner_ = owner; }

  private:
    void Refuse(const char* name, const std::string& why);

    Report report_;
    std::optional<FileOwner> owner_;
    std::string refused_;  // the names already said, each followed by '\n'
};

}  // namespace kelvora::linux_platform

#pragma once
#include <sys/types.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/linux/atomic_file.h"
#include "platform/linux/file_lock.h"
#include "platform/linux/regedit_document.h"
#include "platform/linux/regular_file.h"
#include "platform/registry_store.h"

namespace kelvora::linux_platform {

// The settings key's path in the registry file.
inline constexpr const char* kSettingsKeyPath =
    "HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30";

// The settings key kept in a REGEDIT4 text file.
//
// Reading: the file is read and parsed once and its values looked up in memory; it is
// read again only when it has changed on disk (another inode, size or time). Outside a
// batch every read asks the file system whether it has; within one, only the first
// read does, and the others see that version (a start-up that loads eighty-odd values
// examines the file once, reads it in one read and parses it once). It must be a
// regular file of at most 1 MiB that belongs to the running user or root; a symbolic
// link is followed only as ResolveRegistryPlace allows.
//
// Writing: every write replaces the file atomically under an exclusive lock on
// "<file>.lock", after reading it afresh, so writers in other processes lose nothing;
// a run of writes between BeginBatch and EndBatch holds the lock once and replaces the
// file once, at EndBatch, and only when its text has changed.
//
// Where the file cannot be used (not a REGEDIT4 file, too large, not a regular file,
// another user's file, a refused link) it is neither read nor ever rewritten, and the report says
// once that its settings are not used; where it cannot be written (no directory, no right to write,
// a lock file that cannot be used, a failed replacement) writes fail and the report says once that
// settings are not being saved, and why.
//
// One process keeps one store per file: a second one writing while the first holds a
// batch open would wait for the first's lock.
class RegistryFile : public RegistryStore {
  public:
    // Receives each one-line message ("the settings in ... are not used ...").
    using Report = std::function<void(const std::string& message)>;

    explicit RegistryFile(std::string path, std::string key = kSettingsKeyPath);
    ~RegistryFile() override;  // commits a batch left open

    bool CreateKey() override;
    bool OpenKey() override;
    bool QueryValue(const std::string& name, uint32_t& type, std::vector<uint8_t>& data) override;
    bool SetValue(const std::string& name, uint32_t type,
                  const std::vector<uint8_t>& data) override;
    void BeginBatch() override;
    void EndBatch() override;

    const std::string& Path() const { return path_; }
    // The system calls of the replacement, for tests that make them fail.
    FileCalls& Calls() { return calls_; }
    // Where the messages go; stderr ("kelvora: ...") unless replaced.
    void SetReport(Report report) { report_ = std::move(report); }
    // How many times the file has been read and parsed.
    int Loads() const { return loads_; }
    // How many times the file has been looked at on disk to see whether it changed.
    int Examinations() const { return examinations_; }

  private:
    enum class Load { kMissing, kLoaded, kUnusable };
    // What identifies one version of the file on disk.
    struct Version {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNs = 0, changedNs = 0;
        bool operator==(const Version&) const = default;
    };
    // The file as last read.
    struct Snapshot {
        bool valid = false;
        std::string file;  // the file the path stood for
        Version version;
        Load load = Load::kMissing;
        RegeditDocument doc;
        int key = -1;  // the settings key's number in doc
        std::string text;
    };

    const Snapshot& Current();
    bool Reload(const std::string& file, FileLinks links);
    bool StartWriting();
    bool Commit();
    bool PlaceWritable();
    void SayNotUsed(const std::string& why);
    void SayNotSaved(const std::string& why);

    std::string path_;
    std::string key_;
    FileCalls calls_;
    FileLock lock_;
    Report report_;
    Snapshot snapshot_;
    int loads_ = 0;
    int examinations_ = 0;
    int batchDepth_ = 0;
    bool examinedInBatch_ = false;  // the snapshot is the file as this batch found it
    bool writing_ = false;          // lock held and pending_ loaded
    RegeditDocument pending_;
    bool saidNotUsed_ = false, saidNotSaved_ = false;
};

}  // namespace kelvora::linux_platform

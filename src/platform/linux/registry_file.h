#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/atomic_file.h"
#include "platform/linux/file_lock.h"
#include "platform/linux/regedit_document.h"
#include "platform/registry_store.h"

namespace kelvora::linux_platform {

// The settings key's path in the registry file.
inline constexpr const char* kSettingsKeyPath =
    "HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30";

// The settings key kept in a REGEDIT4 text file. Every write replaces the file
// atomically under an exclusive lock on "<file>.lock", after reading it afresh, so
// writers in other processes lose nothing; a run of writes between BeginBatch and
// EndBatch holds the lock once and replaces the file once, at EndBatch. Reads take no
// lock: the file they see is always a whole one. Where the file cannot be written
// (directory not creatable or not writable, a file that is not a REGEDIT4 file) writes
// do nothing; where it cannot be read, reads fail. Nothing is reported.
// One process keeps one store per file: a second one writing while the first holds a
// batch open would wait for the first's lock.
class RegistryFile : public RegistryStore {
  public:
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

  private:
    enum class Load { kMissing, kLoaded, kUnusable };
    Load LoadDocument(RegeditDocument& doc) const;
    bool StartWriting();
    bool Commit();

    std::string path_;
    std::string key_;
    FileCalls calls_;
    FileLock lock_;
    int batchDepth_ = 0;
    bool writing_ = false;  // lock held and pending_ loaded
    RegeditDocument pending_;
};

}  // namespace kelvora::linux_platform

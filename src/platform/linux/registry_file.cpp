#include "platform/linux/registry_file.h"

#include <unistd.h>

namespace kelvora::linux_platform {

namespace {

// Directories the store creates hold one user's settings.
constexpr mode_t kDirectoryMode = 0700;

}  // namespace

RegistryFile::RegistryFile(std::string path, std::string key)
    : path_(std::move(path)), key_(std::move(key)) {}

RegistryFile::~RegistryFile() {
    if (writing_)
        Commit();
}

RegistryFile::Load RegistryFile::LoadDocument(RegeditDocument& doc) const {
    std::string text;
    bool missing = false;
    if (path_.empty())
        return Load::kUnusable;
    if (!ReadWholeFile(path_, text, missing))
        return missing ? Load::kMissing : Load::kUnusable;
    return RegeditDocument::Parse(text, doc) ? Load::kLoaded : Load::kUnusable;
}

bool RegistryFile::StartWriting() {
    if (writing_)
        return true;
    if (path_.empty() || !CreateParentDirectories(path_, kDirectoryMode))
        return false;
    if (!lock_.Acquire(path_ + ".lock"))
        return false;
    // Read under the lock, so that what another process wrote before is kept.
    if (LoadDocument(pending_) == Load::kUnusable) {
        lock_.Release();
        return false;
    }
    writing_ = true;
    return true;
}

bool RegistryFile::Commit() {
    const bool ok = ReplaceFileAtomically(path_, pending_.Text(), calls_);
    writing_ = false;
    pending_ = RegeditDocument();
    lock_.Release();
    return ok;
}

bool RegistryFile::CreateKey() {
    if (writing_)
        return true;
    if (path_.empty() || !CreateParentDirectories(path_, kDirectoryMode))
        return false;
    RegeditDocument doc;
    return ::access(ParentDirectory(path_).c_str(), W_OK) == 0 &&
           LoadDocument(doc) != Load::kUnusable;
}

bool RegistryFile::OpenKey() {
    if (writing_)
        return pending_.HasKey(key_);
    RegeditDocument doc;
    return LoadDocument(doc) == Load::kLoaded && doc.HasKey(key_);
}

bool RegistryFile::QueryValue(const std::string& name, uint32_t& type, std::vector<uint8_t>& data) {
    if (writing_)
        return pending_.Find(key_, name, type, data);
    RegeditDocument doc;
    return LoadDocument(doc) == Load::kLoaded && doc.Find(key_, name, type, data);
}

bool RegistryFile::SetValue(const std::string& name, uint32_t type,
                            const std::vector<uint8_t>& data) {
    if (!StartWriting())
        return false;
    pending_.Set(key_, name, type, data);
    return batchDepth_ > 0 || Commit();
}

void RegistryFile::BeginBatch() {
    ++batchDepth_;
}

void RegistryFile::EndBatch() {
    if (batchDepth_ == 0)
        return;
    if (--batchDepth_ == 0 && writing_)
        Commit();
}

}  // namespace kelvora::linux_platform

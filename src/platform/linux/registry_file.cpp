#include "platform/linux/registry_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/linux/registry_place.h"
#include "platform/linux/regular_file.h"

namespace kelvora::linux_platform {

namespace {

// Directories the store creates hold one user's settings.
constexpr mode_t kDirectoryMode = 0700;

void ToStderr(const std::string& message) {
    std::fprintf(stderr, "kelvora: %s\n", message.c_str());
}

long long Nanoseconds(const struct timespec& t) {
    // Whole and fractional seconds in one number, so 2 s and 5 ns give 2000000005 and two writes
    // within one second can still differ.
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace

RegistryFile::RegistryFile(std::string path, std::string key)
    : path_(std::move(path)), key_(std::move(key)), report_(ToStderr) {}

// A batch still open at destruction is written out here, not lost.
RegistryFile::~RegistryFile() {
    if (writing_)
        Commit();
}

void RegistryFile::SayNotUsed(const std::string& why) {
    if (saidNotUsed_)
        return;
    saidNotUsed_ = true;
    report_("the settings in " + path_ + " are not used and no change will be kept: " + why);
}

void RegistryFile::SayNotSaved(const std::string& why) {
    if (saidNotSaved_)
        return;
    saidNotSaved_ = true;
    report_("settings are not being saved" + (path_.empty() ? "" : " to " + path_) + ": " + why);
}

// Reads `file` now, whatever was read before. False, with nothing read, when `links`
// refuses a symbolic link and the file is one.
bool RegistryFile::Reload(const std::string& file, FileLinks links) {
    struct stat st {};
    std::string text;
    const FileRead read = ReadRegularFile(file, kMaxInputFileBytes, text, &st, links);
    if (read == FileRead::kLink)
        return false;
    ++loads_;
    snapshot_ = Snapshot();
    snapshot_.valid = true;
    snapshot_.file = file;
    snapshot_.text = std::move(text);
    snapshot_.version = {
        read != FileRead::kMissing, st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim),
        Nanoseconds(st.st_ctim)};
    if (read == FileRead::kMissing)
        return true;
    if (read != FileRead::kRead) {
        snapshot_.load = Load::kUnusable;
        SayNotUsed("it " + DescribeFileRead(read, kMaxInputFileBytes));
        return true;
    }
    // Another user's file would let that user choose this user's actions (the
    // program run, a shutdown); it is refused as another user's link is.
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        snapshot_.load = Load::kUnusable;
        SayNotUsed("it belongs to another user");
        return true;
    }
    if (!RegeditDocument::Parse(snapshot_.text, snapshot_.doc)) {
        snapshot_.load = Load::kUnusable;
        SayNotUsed("it is not a REGEDIT4 file");
        return true;
    }
    snapshot_.load = Load::kLoaded;
    snapshot_.key = snapshot_.doc.KeyNumber(key_);
    return true;
}

// The file as it is on disk now: the last reading while the file has not changed.
// Within a batch, the file as the batch first found it.
const RegistryFile::Snapshot& RegistryFile::Current() {
    if (examinedInBatch_ && snapshot_.valid)
        return snapshot_;
    examinedInBatch_ = batchDepth_ > 0;
    ++examinations_;
    if (path_.empty()) {
        snapshot_ = Snapshot();
        snapshot_.valid = true;
        return snapshot_;
    }
    // The first reading opens the path itself, unless it is a link: what fstat() says
    // of the file opened is all a later look compares with.
    if (!snapshot_.valid && Reload(path_, FileLinks::kRefuse))
        return snapshot_;
    const RegistryPlace place = ResolveRegistryPlace(path_, ::geteuid());
    if (!place.refusal.empty()) {
        snapshot_ = Snapshot();
        snapshot_.valid = true;
        snapshot_.load = Load::kUnusable;
        SayNotUsed(place.refusal);
        return snapshot_;
    }
    struct stat st = place.status;
    const bool exists = place.examined ? place.exists : ::stat(place.file.c_str(), &st) == 0;
    const Version now = exists ? Version{true,
                                         st.st_dev,
                                         st.st_ino,
                                         st.st_size,
                                         Nanoseconds(st.st_mtim),
                                         Nanoseconds(st.st_ctim)}
                               : Version{};
    if (!snapshot_.valid || snapshot_.file != place.file || !(snapshot_.version == now))
        Reload(place.file, FileLinks::kFollow);
    return snapshot_;
}

// Relies on snapshot_.file, so Current() must have run first, as CreateKey makes sure. The
// directory is tested, not the file itself.
bool RegistryFile::PlaceWritable() {
    std::string why;
    if (!CreateParentDirectories(snapshot_.file, kDirectoryMode, why)) {
        SayNotSaved(why);
        return false;
    }
    const std::string dir = ParentDirectory(snapshot_.file);
    if (::access(dir.c_str(), W_OK) != 0) {
        SayNotSaved("the directory " + dir + " is not writable");
        return false;
    }
    return true;
}

bool RegistryFile::StartWriting() {
    if (writing_)
        return true;
    if (!CreateKey())
        return false;
    const std::string file = snapshot_.file;
    std::string why;
    if (!lock_.Acquire(file + ".lock", why)) {
        SayNotSaved(why);
        return false;
    }
    // Read under the lock, so that what another process wrote before is kept.
    examinedInBatch_ = false;
    const Snapshot& now = Current();
    if (now.load == Load::kUnusable || now.file != file) {
        lock_.Release();
        return false;
    }
    pending_ = now.doc;
    writing_ = true;
    return true;
}

bool RegistryFile::Commit() {
    std::string text = pending_.Text();
    bool ok = true;
    // An unchanged file is left alone: no replacement, no flush to disk.
    if (snapshot_.load != Load::kLoaded || text != snapshot_.text) {
        std::string why;
        ok = ReplaceFileAtomically(snapshot_.file, text, calls_, why);
        if (!ok)
            SayNotSaved(why);
    }
    // Done on failure as well: the pending changes are then dropped and later reads come from the
    // file again. The snapshot is not updated here; the next Current() compares versions and
    // reloads if they differ.
    writing_ = false;
    pending_ = RegeditDocument();
    // Released only after the replacement, so the next holder of the lock reads the finished file.
    lock_.Release();
    return ok;
}

// Adds no key to the document; it only checks that one could be written and prepares the
// directory. The key line itself appears with the first value set.
bool RegistryFile::CreateKey() {
    if (writing_)
        return true;
    if (path_.empty()) {
        SayNotSaved("no place for the registry file is known (set HOME, or give --registry)");
        return false;
    }
    return Current().load != Load::kUnusable && PlaceWritable();
}

bool RegistryFile::OpenKey() {
    if (writing_)
        return pending_.HasKey(key_);
    const Snapshot& now = Current();
    return now.load == Load::kLoaded && now.key >= 0;
}

bool RegistryFile::QueryValue(const std::string& name, uint32_t& type, std::vector<uint8_t>& data) {
    if (writing_)
        return pending_.Find(key_, name, type, data);
    const Snapshot& now = Current();
    return now.load == Load::kLoaded && now.doc.Find(now.key, name, type, data);
}

bool RegistryFile::SetValue(const std::string& name, uint32_t type,
                            const std::vector<uint8_t>& data) {
    if (!StartWriting())
        return false;
    pending_.Set(key_, name, type, data);
    // Within a batch, true means only that the change is pending; a later failure to write reaches
    // the user through the report, not through a return value.
    return batchDepth_ > 0 || Commit();
}

void RegistryFile::BeginBatch() {
    if (batchDepth_++ == 0)
        examinedInBatch_ = false;
}

void RegistryFile::EndBatch() {
    if (batchDepth_ == 0)
        return;
    if (--batchDepth_ > 0)
        return;
    examinedInBatch_ = false;
    if (writing_)
        Commit();
}

}  // namespace kelvora::linux_platform

#pragma once
#include <string>
#include <string_view>

namespace kelvora::linux_platform {

// A directory this program writes files into for the user (the pictures of a render
// run), held open so that every file is created in the directory that was checked,
// whatever its name stands for later. The directory must be no symbolic link, must
// belong to the running user or root, and no one else may write to it: no one else
// can then plant a name in it. Each file is written as OpenOwnedFile allows (never
// through a link, never into a FIFO or device, never another user's file).
class OwnedDirectory {
  public:
    OwnedDirectory() = default;
    ~OwnedDirectory();
    OwnedDirectory(const OwnedDirectory&) = delete;
    OwnedDirectory& operator=(const OwnedDirectory&) = delete;

    // Opens `dir`, created first (with its missing parents) when it is missing. False,
    // with the reason in `why`, when it cannot be used.
    bool Open(const std::string& dir, std::string& why);
    // Writes `bytes` as the whole of the file `name` in the directory. False, with the
    // reason in `why`, when it cannot be written (the file is then left as it was
    // when it was refused).
    bool Write(const std::string& name, std::string_view bytes, std::string& why);

  private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace kelvora::linux_platform

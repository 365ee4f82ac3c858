#pragma once
#include <cstdio>
#include <string>

namespace kelvora::linux_platform {

// The file a log viewer is handed: a copy of the log, made in a directory only this
// user can write ("kelvora-view" in the directory of InstanceLockDirectory), under
// the log's own name. The viewer is another program that opens what it is given by
// name; the log's name in the working directory could by then stand for anything
// another user planted there (a link to a file only root may read), and a name in
// /proc or /dev/fd means nothing to a viewer that hands the file on to a desktop
// program in another process. The copy is what the program itself has open: `open`,
// the log's stream, when it has one; else the file `name` (in the working directory)
// opened as OpenOwnedFile allows. Returns the copy's absolute path, or empty with
// the reason in `why`.
std::string PrivateLogCopy(std::FILE* open, const std::string& name, std::string& why);

}  // namespace kelvora::linux_platform

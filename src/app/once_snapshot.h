#pragma once
#include <cstddef>
#include <string_view>

namespace kelvora {

struct System;

// The room a snapshot is written into: the service formats one after every cycle and
// so allocates nothing for it. 32 KiB holds the report with every label at its longest
// many times over.
inline constexpr size_t kOnceSnapshotBytes = 32 * 1024;
struct OnceSnapshotBuffer {
    char bytes[kOnceSnapshotBytes];
};

// The reading as `--once --json` prints it (PrintOnceJson), byte for byte, formatted
// into `buffer` without allocating: the document the service publishes after each
// cycle. Empty when it would not fit (it always does).
std::string_view FormatOnceSnapshot(const System& s, OnceSnapshotBuffer& buffer);

}  // namespace kelvora

#pragma once
#include <cstdint>
#include <string>

namespace kelvora {

struct System;

// Name of the ISA lock shared with other monitoring programs.
inline constexpr const char* kIsaMutexName = "Access_ISA.HTP.Method";

void DetectChip(System& s);
void IdentifyLm78Family(System& s);
void ProbePc87366(System& s);
void ProbeSmscSuperIo(System& s);
[[nodiscard]] std::string ChipName(const System& s);
[[nodiscard]] std::string SuperIoName(const System& s);
[[nodiscard]] const char* AccessKindName(const System& s);

// The name tables behind ChipName and SuperIoName.
[[nodiscard]] const char* ChipNameFor(int32_t chipId, int32_t companyId);
[[nodiscard]] const char* SuperIoNameFor(int32_t superIoCode);
// The SMSC device ID (configuration register 0x20) as a SuperIoCode; 0 when unknown.
[[nodiscard]] int32_t SuperIoCodeForDeviceId(uint8_t deviceId);
// The fans an SMSC part's runtime block counts; 0 for no part.
[[nodiscard]] int32_t SuperIoFanCount(int32_t superIoCode);

}  // namespace kelvora

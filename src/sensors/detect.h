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
std::string ChipName(const System& s);
std::string SuperIoName(const System& s);
const char* AccessKindName(const System& s);

// The name tables behind ChipName and SuperIoName.
const char* ChipNameFor(int32_t chipId, int32_t companyId);
const char* SuperIoNameFor(int32_t superIoCode);
// The SMSC device ID (configuration register 0x20) as a SuperIoCode; 0 when unknown.
int32_t SuperIoCodeForDeviceId(uint8_t deviceId);

}  // namespace kelvora

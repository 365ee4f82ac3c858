#pragma once
#include <string>

namespace kelvora {

struct System;

void DetectChip(System& s);
void IdentifyLm78Family(System& s);
void ProbePc87366(System& s);
void ProbeSmscSuperIo(System& s);
std::string ChipName(const System& s);
std::string SuperIoName(const System& s);
const char* AccessKindName(const System& s);

}  // namespace kelvora

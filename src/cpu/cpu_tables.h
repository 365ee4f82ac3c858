#pragma once
#include <cstdint>
#include <span>

namespace kelvora {

// One row of a processor table: a vendor string and ranges of family, model and
// stepping (inclusive). The first row that matches wins, so specific rows come
// before the "any other model" row of the same family.
struct CpuMatch {
    const char* vendor;
    uint8_t family;
    uint8_t modelMin, modelMax;
    uint8_t steppingMin, steppingMax;
};

// A marketing name, built from a first piece followed directly by a second one.
struct CpuNameRow {
    CpuMatch match;
    const char* first;
    const char* second;
};

struct CpuVoltageRow {
    CpuMatch match;
    double volts;
};

std::span<const CpuNameRow> CpuNameTable();
std::span<const CpuVoltageRow> CpuVoltageTable();

}  // namespace kelvora

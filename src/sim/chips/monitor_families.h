/*
 * Lets the code that gathers the catalog reach each family through a plain function, so models and
 * design tables can stay private to their own sources, as the MTP008's do. The caller owns the
 * vector and fixes the order in which families are appended.
 */
#pragma once
#include <vector>

#include "sim/chips/catalog.h"

// Each family file adds the catalog entries of its parts.
namespace kelvora::sim {

void AppendLm78Entries(std::vector<ChipEntry>& out);
void AppendMtp008Entries(std::vector<ChipEntry>& out);
void AppendWinbondEntries(std::vector<ChipEntry>& out);
void AppendAs99127fEntries(std::vector<ChipEntry>& out);
void AppendW83l784rEntries(std::vector<ChipEntry>& out);
void AppendIteEntries(std::vector<ChipEntry>& out);
void AppendLm80Entries(std::vector<ChipEntry>& out);
void AppendLm81Entries(std::vector<ChipEntry>& out);
void AppendLm87Entries(std::vector<ChipEntry>& out);
void AppendAdm1025Entries(std::vector<ChipEntry>& out);
void AppendGenesysEntries(std::vector<ChipEntry>& out);
void AppendAliEntries(std::vector<ChipEntry>& out);
void AppendD0Entries(std::vector<ChipEntry>& out);
void AppendAdm1028Entries(std::vector<ChipEntry>& out);

}  // namespace kelvora::sim

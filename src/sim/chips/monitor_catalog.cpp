/*
 * Builds the list of monitor chip entries once, on the first call, by letting each family append
 * its own; later calls return the same vector, whose order follows the list of append functions.
 */
#include "sim/chips/catalog.h"
#include "sim/chips/monitor_families.h"

namespace kelvora::sim {

const std::vector<ChipEntry>& MonitorChipEntries() {
    static const std::vector<ChipEntry> entries = [] {
        std::vector<ChipEntry> e;
        for (auto* append :
             {&AppendLm78Entries, &AppendMtp008Entries, &AppendWinbondEntries,
              &AppendAs99127fEntries, &AppendW83l784rEntries, &AppendIteEntries, &AppendLm80Entries,
              &AppendLm81Entries, &AppendLm87Entries, &AppendAdm1025Entries, &AppendGenesysEntries,
              &AppendAliEntries, &AppendD0Entries, &AppendAdm1028Entries}) {
            append(e);
        }
        return e;
    }();
    return entries;
}

}  // namespace kelvora::sim

/*
 * Turns a displayed voltage channel into a chip slot and returns the value stored there, so the
 * profile must be in place and ReadChip must have run before a reading means anything.
 */
#include "sensors/voltage_slots.h"

#include "monitor/readings.h"
#include "sensors/chip_state.h"
#include "sensors/readout.h"
#include "system.h"

namespace kelvora {

int32_t SlotOfChannel(const ChipProfile& p, int channel) {
    switch (channel) {
        case 0:
            return p.slotVccp1;
        case 1:
            return p.slotVccp2;
        case 2:
            return p.slotAlt;
        case 3:
            return 2;
        case 4:
            return 3;
        case 5:
            return 4;
        case 6:
            return p.slotMinus5;
        case 7:
            return p.slotMinus12;
        case 8:
            return p.slotVbat;
        default:
            return -1;
    }
}

double MappedVolt(const System& s, int channel) {
    const int32_t slot = SlotOfChannel(s.profile, channel);
    // Slot 0 is valid: profile 0x40 maps channel 2 to it, and only a negative slot means absent.
    if (slot < 0 || slot > 8)
        return ChannelAbsent;
    return ChipVolt(s, slot);
}

}  // namespace kelvora

/*
 * Composes the tray tooltip in a fixed 64-byte buffer, temperatures first and then fans. Each
 * selected reading is formatted into a separate piece and appended only if it fits whole, so the
 * text stays terminated within the buffer.
 */
#include "ui/tooltip_text.h"

#include <cstdio>
#include <cstring>

#include "settings/display_unit.h"
#include "system.h"
#include "ui/tray_state.h"

namespace kelvora {

namespace {

constexpr size_t kCapacity = 64;

// Separators must be at most two characters long: 61 characters plus 2 plus the terminating zero
// fill the 64 bytes exactly.
void AppendIfShort(char (&text)[64], const char* separator) {
    if (std::strlen(text) < 62)
        std::strcat(text, separator);
}

void AppendIfFits(char (&text)[64], const char* piece) {
    if (std::strlen(piece) + std::strlen(text) < kCapacity)
        std::strcat(text, piece);
}

const char* OrEmpty(const char* name) {
    return name != nullptr ? name : "";
}

}  // namespace

void BuildToolTipText(const Settings& st, const Readings& r, char (&text)[64]) {
    text[0] = '\0';
    int listed = 0;
    bool joined = false;
    // A piece cut at 95 characters is still too long for the tooltip, so it is dropped and never
    // shown cut.
    char piece[96];
    for (int i = 0; i < 4; ++i) {
        if (st.TempToolTip[i] == 0)
            continue;
        std::snprintf(piece, sizeof piece, "%s:%.1f\xB0%c", OrEmpty(st.TempNames[i]),
                      ToDisplayUnit(st, r.temp[i]), st.TempUnits);
        if (joined)
            AppendIfShort(text, ", ");
        joined = true;
        listed = 1;
        AppendIfFits(text, piece);
    }
    // Starts afresh so that the first fan gets no ", ".
    joined = false;
    for (int i = 0; i < 3; ++i) {
        if (st.FanToolTip[i] == 0)
            continue;
        std::snprintf(piece, sizeof piece, "%s:%d", st.FanLabelText[i], r.fan[i]);
        // The count is exactly 1 only after temperatures and before the first fan, which then
        // raises it to 2, so "; " appears once. Without temperatures the first fan takes it from 0
        // to 2, past this test.
        if (listed == 1)
            AppendIfShort(text, "; ");
        if (listed == 0)
            listed = 1;
        if (joined)
            AppendIfShort(text, ", ");
        joined = true;
        listed += 1;
        AppendIfFits(text, piece);
    }
    if (listed == 0)
        std::snprintf(text, kCapacity, "Kelvora");
}

void BuildToolTip(const System& s, TrayState& tray) {
    BuildToolTipText(s.settings, s.readings, tray.toolTip);
}

}  // namespace kelvora

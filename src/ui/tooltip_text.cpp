/*
 * Composes the tray tooltip in a fixed 64-byte buffer. BuildToolTipText formats each selected
 * reading into a scratch piece and lets AppendIfFits decide whether it goes in, temperatures
 * first, then fans; BuildToolTip has the result written straight into the tray state.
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

// Appends the separator and the piece together when both fit in the 63 characters
// with the terminating 0; otherwise neither, so the text never ends in a separator.
// True when appended.
bool AppendIfFits(char (&text)[64], const char* separator, const char* piece) {
    const size_t length = std::strlen(text);
    if (length + std::strlen(separator) + std::strlen(piece) >= kCapacity)
        return false;
    std::strcat(text, separator);
    std::strcat(text, piece);
    return true;
}

const char* OrEmpty(const char* name) {
    return name != nullptr ? name : "";
}

}  // namespace

void BuildToolTipText(const Settings& st, const Readings& r, char (&text)[64]) {
    text[0] = '\0';
    bool selected = false;
    bool tempShown = false;
    // With room for 95 characters, an overlong piece still exceeds 63 after being cut, so
    // AppendIfFits drops it instead of showing it truncated.
    char piece[96];
    for (int i = 0; i < 4; ++i) {
        if (st.TempToolTip[i] == 0)
            continue;
        selected = true;
        std::snprintf(piece, sizeof piece, "%s:%.1f\xB0%c", OrEmpty(st.TempNames[i]),
                      ToDisplayUnit(st, r.temp[i]), st.TempUnits);
        if (AppendIfFits(text, tempShown ? ", " : "", piece))
            tempShown = true;
    }
    bool fanShown = false;
    for (int i = 0; i < 3; ++i) {
        if (st.FanToolTip[i] == 0)
            continue;
        selected = true;
        std::snprintf(piece, sizeof piece, "%s:%d", st.FanLabelText[i], r.fan[i]);
        // The semicolon precedes the first fan that fits, and only if a temperature was shown
        // before it.
        const char* separator = fanShown ? ", " : tempShown ? "; " : "";
        if (AppendIfFits(text, separator, piece))
            fanShown = true;
    }
    // The name depends on what is selected, not on what fitted.
    if (!selected)
        std::snprintf(text, kCapacity, "Kelvora");
}

void BuildToolTip(const System& s, TrayState& tray) {
    BuildToolTipText(s.settings, s.readings, tray.toolTip);
}

}  // namespace kelvora

#include "monitor/refresh.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "logs/log_files.h"
#include "monitor/reading_age.h"
#include "platform/text_output.h"
#include "settings/voltage_channels.h"
#include "system.h"

namespace kelvora {

namespace {

// (nominal speed x percentage) x 0.01, truncated toward zero.
int32_t FanLimit(int32_t nominal, int32_t percent) {
    // The product is formed in 64 bits because two 32-bit factors can overflow 32. A nominal 5000
    // at 75 percent gives 375000 x 0.01 = 3750.
    const double limit = static_cast<double>(static_cast<int64_t>(nominal) * percent) * 0.01;
    // Converting a double outside the int32_t range is undefined behaviour, so both ends are
    // clamped before the cast.
    if (limit >= 2147483647.0)
        return INT32_MAX;
    if (limit <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(limit);
}

}  // namespace

// A channel the source could not read reads as an absent one: a voltage the absent
// value, a fan 0 rpm, a temperature 0 degrees before its offset.
void RefreshVoltsAndFans(System& s) {
    Readings& r = s.readings;
    ChannelValues v;
    std::copy(std::begin(r.volt), std::end(r.volt), std::begin(v.volt));
    std::copy(std::begin(r.fan), std::end(r.fan), std::begin(v.fan));
    s.source->ReadVoltsAndFans(v);
    for (int ch = 0; ch < kVoltChannelCount; ++ch) {
        r.unread.volt[ch] = s.source->Unread(ChannelKind::Volt, ch);
        r.volt[ch] = r.unread.volt[ch] ? ChannelAbsent : v.volt[ch];
    }
    for (int i = 0; i < kFanChannelCount; ++i) {
        r.unread.fan[i] = s.source->Unread(ChannelKind::Fan, i);
        r.fan[i] = r.unread.fan[i] ? 0 : v.fan[i];
    }
}

void RefreshTemps(System& s) {
    Readings& r = s.readings;
    ChannelValues v;
    s.source->ReadTemps(v);
    for (int k = 0; k < kTempChannelCount; ++k) {
        r.unread.temp[k] = s.source->Unread(ChannelKind::Temp, k);
        r.temp[k] = (r.unread.temp[k] ? 0.0 : v.temp[k]) + s.settings.TempOffset[k];
    }
}

namespace {

static_assert(kMissedCyclesTold == 6, "the notes say how many cycles went without a reading");
constexpr const char* kNoReadingNote =
    "No reading for 6 cycles: another program holds a bus lock; the channels show as not read";
constexpr const char* kReadingBackNote = "Readings again: the channels are read";

// One try at the cycle's reading; false when the source did not keep it.
bool TryReading(System& s) {
    s.source->StartCycle();
    RefreshVoltsAndFans(s);
    RefreshTemps(s);
    return s.source->Kept();
}

// Says `note` on standard error and, when the event log is kept, in it.
void Tell(System& s, const char* note, std::string_view line) {
    if (s.platform.warnings != nullptr)
        s.platform.warnings->Write(line);
    if (s.settings.Log[0] != 0)
        WriteEventNote(s, note);
}

// Every channel with an input reads, shows and tests as not read, as one whose device
// is away does: absent values, no alarm, its settings untouched.
void ShowNotRead(System& s) {
    Readings& r = s.readings;
    const ChannelSource& src = *s.source;
    for (int ch = 0; ch < kVoltChannelCount; ++ch) {
        if (src.Has(ChannelKind::Volt, ch) || src.Unread(ChannelKind::Volt, ch)) {
            r.unread.volt[ch] = true;
            r.volt[ch] = ChannelAbsent;
        }
    }
    for (int i = 0; i < kFanChannelCount; ++i) {
        if (src.Has(ChannelKind::Fan, i) || src.Unread(ChannelKind::Fan, i)) {
            r.unread.fan[i] = true;
            r.fan[i] = 0;
        }
    }
    for (int k = 0; k < kTempChannelCount; ++k) {
        if (src.Has(ChannelKind::Temp, k) || src.Unread(ChannelKind::Temp, k)) {
            r.unread.temp[k] = true;
            r.temp[k] = s.settings.TempOffset[k];
        }
    }
}

void ReadingKept(System& s) {
    ReadingAge& age = s.readingAge;
    if (age.told) {
        Tell(s, kReadingBackNote,
             "kelvora: the channels are read again: the bus lock is no longer held\n");
    }
    age = ReadingAge{.taken = true, .missed = 0, .told = false};
}

// The readings of before stand for two cycles; before the first reading of the run and
// once they are older, the channels are not read.
void ReadingMissed(System& s, const Readings& before) {
    ReadingAge& age = s.readingAge;
    s.readings = before;
    if (age.missed < kMissedCyclesTold)
        ++age.missed;
    if (!age.taken || age.missed > kReadingLifeCycles)
        ShowNotRead(s);
    if (age.missed == kMissedCyclesTold && !age.told) {
        age.told = true;
        Tell(s, kNoReadingNote,
             "kelvora: no reading for 6 cycles: another program holds a bus lock; the channels "
             "show as not read and raise no alarm until a reading is taken\n");
    }
}

}  // namespace

void RefreshReadings(System& s) {
    const Readings before = s.readings;
    // The run's first cycle waits a little longer for a first reading: a lock taken for
    // one bus transaction elsewhere is soon let go.
    const bool first = !s.readingAge.taken && s.readingAge.missed == 0;
    const int tries = first ? kFirstReadingTries : 1;
    for (int i = 0; i < tries; ++i) {
        if (TryReading(s)) {
            ReadingKept(s);
            return;
        }
    }
    ReadingMissed(s, before);
}

void ApplyLimits(System& s) {
    Settings& st = s.settings;
    Readings& r = s.readings;
    for (int i = 0; i < 3; ++i) {
        r.fanWarnBelow[i] = FanLimit(st.FanNominal[i], st.FanWarnBelow);
        r.fanCritBelow[i] = FanLimit(st.FanNominal[i], st.FanCriticalBelow);
    }
    for (int k = 0; k < 4; ++k) {
        r.tempWarn[k] = st.TempUpper[k];
        r.tempCrit[k] = st.TempCritical[k];
    }
    const double lowW = 1 - st.VoltWarnThreshold * 0.01, highW = 1 + st.VoltWarnThreshold * 0.01;
    const double lowC = 1 - st.VoltCriticalThreshold * 0.01,
                 highC = 1 + st.VoltCriticalThreshold * 0.01;
    for (int ch = 0; ch < 9; ++ch) {
        const double n = VoltChannelNominal(st, ch);
        // For the negative rails the low limit stays the more negative one.
        const bool negative = ch == 6 || ch == 7;
        r.warnLow[ch] = n * (negative ? highW : lowW);
        r.warnHigh[ch] = n * (negative ? lowW : highW);
        r.critLow[ch] = n * (negative ? highC : lowC);
        r.critHigh[ch] = n * (negative ? lowC : highC);
    }
    // An absent channel never raises an alarm. A channel whose device is away keeps
    // its check: it raises nothing while unread and is checked again on its return.
    for (int ch = 0; ch < kVoltChannelCount; ++ch) {
        if (!s.source->Has(ChannelKind::Volt, ch) && !s.source->Unread(ChannelKind::Volt, ch))
            st.CheckVolt[ch] = 0;
    }
    ArmHistoryLog(s);
}

}  // namespace kelvora

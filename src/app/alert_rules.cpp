#include "app/alert_rules.h"

#include <cstdio>

#include "app/commands.h"
#include "app/hidden_window.h"

namespace kelvora {

namespace {

// The cycles the program counts before it acts: the warning's actions run at the second
// consecutive cycle in warning, the critical ones at the seventh in critical.
constexpr int kWarningCycles = 2;
constexpr int kCriticalCycles = 7;

// How long a condition must hold, as Prometheus writes a duration: the first cycle that
// finds it starts the count, so `cycles` cycles take cycles - 1 periods.
std::string HoldFor(int cycles, int64_t periodMs) {
    const int64_t ms = (cycles - 1) * periodMs;
    char text[32];
    if (ms % 1000 == 0)
        std::snprintf(text, sizeof text, "%llds", static_cast<long long>(ms / 1000));
    else
        std::snprintf(text, sizeof text, "%lldms", static_cast<long long>(ms));
    return text;
}

// The checked channels of one kind, to match a comparison against.
std::string Checked(const char* kind) {
    return std::string(" and on(instance, job, channel) kelvora_channel_checked{kind=\"") + kind +
           "\"} == 1";
}

// One rule; `kind`, when given, labels the alerts of a family that has no `kind` of its own
// (the summary's template sees only the expression's labels, so it is written there too).
std::string Rule(const char* name, const std::string& expr, const std::string& holdFor,
                 const char* severity, const char* summary, const char* kind = nullptr) {
    return std::string("      - alert: ") + name + "\n        expr: '" + expr +
           "'\n        for: " + holdFor + "\n        labels:\n          severity: " + severity +
           (kind != nullptr ? std::string("\n          kind: ") + kind : std::string()) +
           "\n        annotations:\n          summary: '{{ $labels.label }} (" +
           (kind != nullptr ? std::string(kind) : std::string("{{ $labels.kind }}")) +
           " channel {{ $labels.channel }}) " + summary + " on {{ $labels.instance }}'\n";
}

}  // namespace

std::string AlertRulesText(int64_t periodMs) {
    const std::string warnFor = HoldFor(kWarningCycles, periodMs);
    const std::string critFor = HoldFor(kCriticalCycles, periodMs);
    std::string text =
        "# Kelvora's own evaluation of its channels, on the metrics of --metrics or --textfile.\n"
        "groups:\n  - name: kelvora\n    rules:\n";
    text += Rule("KelvoraChannelWarning",
                 "kelvora_channel_warning == 1 and on(instance, job, channel, kind) "
                 "kelvora_channel_checked == 1",
                 warnFor, "warning", "is past its warning limit");
    text += Rule("KelvoraVoltageCritical",
                 "(kelvora_voltage_volts < kelvora_voltage_crit_low_volts or kelvora_voltage_volts "
                 "> kelvora_voltage_crit_high_volts)" +
                     Checked("voltage"),
                 critFor, "critical", "is past its critical limit", "voltage");
    text += Rule(
        "KelvoraTemperatureCritical",
        "kelvora_temperature_celsius > kelvora_temperature_crit_celsius" + Checked("temperature"),
        critFor, "critical", "is past its critical limit", "temperature");
    text +=
        Rule("KelvoraFanCritical", "kelvora_fan_rpm < kelvora_fan_crit_below_rpm" + Checked("fan"),
             critFor, "critical", "is below its critical speed", "fan");
    return text;
}

int AlertRulesCommand(const Options&) {
    std::fputs(AlertRulesText(kMonitorPeriodMs).c_str(), stdout);
    return 0;
}

}  // namespace kelvora

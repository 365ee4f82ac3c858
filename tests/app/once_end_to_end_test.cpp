// `--once --json` from start-up to the printed channels, on boards of every chip
// family, with an empty registry and with a prepared one. Raw register values are
// pinned in the boards, so the expected readings follow from the conversions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/once_command.h"
#include "support/sim_system.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using nlohmann::json;

// Boots a simulated machine for each run, executes the once command on it in process and compares
// the JSON it prints with readings worked out from raw counts. A board comes as JSON text from
// Board or as a file path; Once puts the presets in the simulated registry, captures the output
// and returns the parsed document with the exit code and write count. ExpectChip checks what the
// boards have in common, then each test reads its channels through V, T, F and D. Doubles are
// compared exactly, so the expected expressions must keep the conversion's constants and order of
// operations: a rearranged formula can differ in the last bit.
constexpr const char* kPiix4 =
    R"("pci": [{"slot": "00:07.3", "id": "8086:7113", "revision": "0x02",
        "config": {"0x04": "0x00000001", "0x90": "0x00005001", "0xD0": "0x00010000"}}],
       "smbus_host": {"type": "piix4", "base": "0x5000"})";

// Wraps the body's members in a complete board object. The SMBus host brings a "pci" member of its
// own, so a body that has one too must pass false, or the object would hold "pci" twice. An empty
// body adds no comma, which keeps Board("") valid JSON.
std::string Board(const std::string& body, bool withSmbus = true) {
    return std::string(R"({"name": "once", "platform": "9x",
        "cpu": {"vendor": "GenuineIntel", "signature": "0x683"})") +
           (withSmbus ? std::string(", ") + kPiix4 : std::string()) +
           (body.empty() ? std::string() : ", " + body) + "}";
}

// A registry value that is there before the run. data holds the raw bytes, so each helper below
// does the encoding for its type.
struct Preset {
    const char* name;
    uint32_t type;
    std::vector<uint8_t> data;
};

// Stores the value low byte first, whatever the byte order of the host. The cast keeps the two's
// complement bits and frees the shifts from the sign: -10 becomes 0xFFFFFFF6, stored as F6 FF FF
// FF.
Preset Dword(const char* name, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {name,
            kRegDword,
            {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
             static_cast<uint8_t>(u >> 24)}};
}
// Takes the bytes as they are, so letters beyond ASCII must already be in code page 1252. The
// closing NUL is part of the data: "Core\xB2" is stored as six bytes.
Preset Text(const char* name, const std::string& t) {
    std::vector<uint8_t> d(t.begin(), t.end());
    d.push_back(0);
    return {name, kRegSz, d};
}
// The unit is one binary byte, the letter itself, with no NUL after it.
Preset Unit(char c) {
    return {"TempUnits", kRegBinary, {static_cast<uint8_t>(c)}};
}

// The numbers start at -1, which ExpectChip's comparison with 0 rejects, so a result that was not
// filled in cannot pass for a good run.
struct OnceRun {
    json out;
    int code = -1;
    int registryWrites = -1;
};

OnceRun Once(const std::string& board, const std::vector<Preset>& presets = {}) {
    test::SimSystem s(board);
    // Put straight into the map, the presets do not count as writes: the count stays at 0 unless
    // the command itself writes.
    for (const Preset& p : presets)
        s.registry.values[p.name] = {p.type, p.data};
    // Without presets the registry is marked as missing, not as present without values.
    s.registry.exists = !presets.empty();
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* f = open_memstream(&buf, &len);
    OnceRun r;
    r.code = RunOnceCommand(*s, true, f);
    // The stream must be closed before the text is read: open_memstream guarantees buf and len
    // only after a flush or a close. The buffer then belongs to this function, which frees it once
    // the text is parsed.
    std::fclose(f);
    r.out = json::parse(std::string(buf, len));
    std::free(buf);
    r.registryWrites = s.registry.writes;
    return r;
}

// On a const document nlohmann's operator[] neither creates a missing member nor checks the
// bounds. ch must stay within 0 to 8 here, 0 to 3 in T and 0 to 2 in F, the sizes that ExpectChip
// asserts.
const json& V(const OnceRun& r, int ch) {
    return r.out["voltages"][ch];
}
const json& T(const OnceRun& r, int ch) {
    return r.out["temperatures"][ch];
}
const json& F(const OnceRun& r, int ch) {
    return r.out["fans"][ch];
}
// The printed decimals read back as the same double, so no tolerance is needed that could hide a
// small change in a factor.
double D(const json& j) {
    return j.get<double>();
}

// Returns void because ASSERT_EQ needs that. The three sizes do not depend on the chip: a channel
// it lacks is still listed and marked as such, which keeps the channel numbers the same from board
// to board.
void ExpectChip(const OnceRun& r, int id, const char* name, const char* access, int base) {
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.registryWrites, 0) << "the registry is only read";
    EXPECT_EQ(r.out["chip"]["id"], id);
    EXPECT_EQ(r.out["chip"]["name"], name);
    EXPECT_EQ(r.out["chip"]["access"], access);
    EXPECT_EQ(r.out["chip"]["base"], base);
    ASSERT_EQ(r.out["voltages"].size(), 9u);
    ASSERT_EQ(r.out["temperatures"].size(), 4u);
    ASSERT_EQ(r.out["fans"].size(), 3u);
}

// Core 1.65 V for the board's Pentium III E; bands of 10 and 20 percent.
void ExpectDefaultBands(const json& v, double nominal, bool negative = false) {
    EXPECT_EQ(D(v["nominal"]), nominal);
    const double lowW = 1 - 10 * 0.01, highW = 1 + 10 * 0.01;
    const double lowC = 1 - 20 * 0.01, highC = 1 + 20 * 0.01;
    // On a negative rail the factor above 1 gives the lower bound. For -12 V the warning band runs
    // from -13.2 to -10.8 and the critical band from -14.4 to -9.6; without the swap, low would
    // lie above high.
    EXPECT_EQ(D(v["warn_low"]), nominal * (negative ? highW : lowW));
    EXPECT_EQ(D(v["warn_high"]), nominal * (negative ? lowW : highW));
    EXPECT_EQ(D(v["crit_low"]), nominal * (negative ? highC : lowC));
    EXPECT_EQ(D(v["crit_high"]), nominal * (negative ? lowC : highC));
}

// Raw registers pinned: Vcore 103, Vtt 94, +5Vsb 185 counts and so on.
const std::string kW83782dIsa =
    std::string(KELVORA_TEST_DIR) + "/boards/readings/w83782d_pinned.json";

TEST(OnceEndToEnd, W83782dOnIsaWithAnEmptyRegistry) {
    const OnceRun r = Once(kW83782dIsa);
    ExpectChip(r, 0x34, "W83782D", "ISA port", 0x290);
    EXPECT_EQ(r.out["units"], "F");  // the simulated user is English (United States)
    EXPECT_EQ(D(V(r, 0)["value"]), 103 * 0.016);
    EXPECT_EQ(V(r, 1)["label"], "Vtt");
    EXPECT_EQ(D(V(r, 1)["value"]), 94 * 0.016);
    EXPECT_EQ(V(r, 2)["label"], "+5Vsb");
    EXPECT_EQ(D(V(r, 2)["value"]), 185 * 0.02688);
    EXPECT_EQ(D(V(r, 3)["value"]), 206 * 0.016);
    EXPECT_EQ(D(V(r, 4)["value"]), 186 * 0.02688);
    EXPECT_EQ(D(V(r, 5)["value"]), 197 * 0.0608);
    // The negative rails scale the count and take off an offset, both with the same ratio k: 0.016
    // * (1 + k) * count - k * 3.6. With k = 2.142857 the factor is 0.0502857, and 54 counts give
    // 2.7154 - 7.7143 = -4.9989 V. Channel 7 has k = 4.142857 and reads -11.952 V.
    EXPECT_EQ(D(V(r, 6)["value"]), 54 * 0.05028571428571429 - 2.142857142857143 * 3.6);
    EXPECT_EQ(D(V(r, 7)["value"]), 36 * 0.0822857142857143 - 4.142857142857143 * 3.6);
    EXPECT_EQ(D(V(r, 8)["value"]), 200 * 0.016);
    ExpectDefaultBands(V(r, 0), 1.65);
    ExpectDefaultBands(V(r, 2), 5.0);
    ExpectDefaultBands(V(r, 7), -12.0, true);
    ExpectDefaultBands(V(r, 8), 3.3);
    for (int ch = 0; ch < 9; ++ch) {
        EXPECT_EQ(V(r, ch)["absent"], false) << ch;
        EXPECT_EQ(V(r, ch)["checked"], ch != 2) << ch;  // +5Vsb is outside (2.0, 3.0)
        EXPECT_EQ(V(r, ch)["warning"], false) << ch;
    }
    const double celsius[3] = {36.0, 47.5, 31.0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(D(T(r, k)["celsius"]), celsius[k]) << k;
        // Taking off a negative product is the usual conversion to Fahrenheit: 47.5 becomes 32 +
        // 85.5 = 117.5.
        EXPECT_EQ(D(T(r, k)["display"]), 32 - celsius[k] * (-1.8)) << k;
        EXPECT_EQ(T(r, k)["source"], 0x10 + k) << k;
        EXPECT_EQ(T(r, k)["checked"], true) << k;
    }
    EXPECT_EQ(T(r, 3)["source"], 0) << "three chip temperatures leave no slot for the LM75";
    EXPECT_EQ(T(r, 1)["warn"], 60);
    EXPECT_EQ(T(r, 1)["crit"], 65);
    EXPECT_EQ(F(r, 0)["rpm"], 4500);
    EXPECT_EQ(F(r, 1)["rpm"], 3375);
    EXPECT_EQ(F(r, 2)["rpm"], 0);
    EXPECT_EQ(F(r, 0)["divisor"], 2);
    EXPECT_EQ(F(r, 0)["warn_below"], 3080);
    EXPECT_EQ(F(r, 0)["crit_below"], 2640);
    EXPECT_EQ(F(r, 1)["checked"], true);
    // A fan at 0 rpm is left unchecked although it is present, so a standing fan raises no alarm
    // by itself.
    EXPECT_EQ(F(r, 2)["checked"], false);
    EXPECT_EQ(F(r, 2)["present"], true);
}

TEST(OnceEndToEnd, W83782dOnIsaWithAPreparedRegistry) {
    const OnceRun r =
        Once(kW83782dIsa,
             {Dword("FanNominal0", 3000), Dword("FanDivisor0", 2), Dword("CheckFan1", 0),
              Dword("TempUpper1", 45), Dword("VoltWarnThreshold", 5), Dword("VoltDivider", 1),
              Dword("TempOffset2", -10), Unit('C'), Text("VoltLabel1", "Core\xB2"),
              Text("FanLabelText2",
                   "L\xFC"
                   "fter")});
    ExpectChip(r, 0x34, "W83782D", "ISA port", 0x290);
    EXPECT_EQ(r.out["units"], "C");
    EXPECT_EQ(V(r, 1)["label"], "Core\xC2\xB2");
    // The literal is split because a hex escape swallows the hex digits that follow it, and the f
    // of "fter" is one. The preset's single byte FC comes out as the UTF-8 pair C3 BC.
    EXPECT_EQ(F(r, 2)["label"],
              "L\xC3\xBC"
              "fter");
    // "Winbond" divider: +12V, -5V and -12V from raw inputs 4, 6 and 5.
    EXPECT_EQ(D(V(r, 5)["value"]), 197 * 0.0608);
    // With the VoltDivider preset the negative rails are a plain product with no offset: 54 counts
    // give -1.3003 V and 36 give -2.0027 V, where the empty registry makes about -5 and -12 V of
    // the same counts.
    EXPECT_EQ(D(V(r, 6)["value"]), 54 * -0.0240794701986755);
    EXPECT_EQ(D(V(r, 7)["value"]), 36 * -0.05562913907284769);
    // The preset 5 percent replaces the default 10, so the warning starts below 11.4 V and not
    // below 10.8 V.
    EXPECT_EQ(D(V(r, 5)["warn_low"]), 12.0 * (1 - 5 * 0.01));
    // -12V now reads -2.0 V: far outside both bands.
    EXPECT_EQ(V(r, 7)["warning"], true);
    EXPECT_EQ(V(r, 7)["critical"], true);
    EXPECT_EQ(D(T(r, 1)["celsius"]), 47.5);
    EXPECT_EQ(D(T(r, 1)["display"]), 47.5);
    // 47.5 is above the preset limit of 45 but has not reached the critical one.
    EXPECT_EQ(T(r, 1)["warning"], true);
    EXPECT_EQ(T(r, 1)["critical"], false);
    // The offset has to be read as a signed number: 31.0 - 10 is 21.0.
    EXPECT_EQ(D(T(r, 2)["celsius"]), 21.0);
    // Fan 1 at divisor 4 now; the reading used the divisor in the chip at the start.
    EXPECT_EQ(F(r, 0)["warn_below"], 2100);
    // The preset is a code and not the divisor itself: 2 stands for 4.
    EXPECT_EQ(F(r, 0)["divisor"], 4);
    EXPECT_EQ(F(r, 0)["rpm"], 4500);
    EXPECT_EQ(F(r, 1)["checked"], false);
    EXPECT_EQ(F(r, 1)["warning"], false);
}

// A board with its presets, the chip record it must report and a check of its channels. check is a
// plain function pointer, so the lambdas in the table cannot capture anything and work from the
// run alone.
struct FamilyCase {
    const char* name;
    std::string board;
    std::vector<Preset> presets;
    int id;
    const char* chipName;
    const char* access;
    int base;
    void (*check)(const OnceRun&);
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const FamilyCase& c, std::ostream* os) {
    *os << c.name;
}

// The table is built on the first call, so it is complete whenever gtest asks for it, whatever the
// order in which static objects are set up. To cover another chip, add an entry; the parameterized
// test needs no change.
const std::vector<FamilyCase>& Families() {
    static const std::vector<FamilyCase> cases = {
        {"Lm78OnIsa",
         Board(R"("isa": [{"base": "0x290", "chip": "LM78",
             "registers": {"0x20": 112, "0x25": 192, "0x26": 188, "0x27": "0xE7"},
             "inputs": {"fan1": 2700, "fan2": 0, "fan3": 5400}}])"),
         {},
         0x10,
         "LM78",
         "ISA port",
         0x290,
         [](const OnceRun& r) {
             EXPECT_EQ(D(V(r, 0)["value"]), 0x70 * 0.016);
             // Registers 0x25 and 0x26 feed channels 7 and 6, in that crossed order. Here the
             // factor is negative and there is no offset: 192 counts are -12.288 V and 188 are
             // -5.0133 V.
             EXPECT_EQ(D(V(r, 7)["value"]), 192 * -0.064);
             EXPECT_EQ(D(V(r, 6)["value"]), 188 * -0.02666666666666667);
             EXPECT_EQ(V(r, 2)["absent"], true);
             // An absent channel still carries a number, 0.001, so a reader of the report has to
             // look at "absent" before using the value.
             EXPECT_EQ(D(V(r, 2)["value"]), 0.001);
             EXPECT_EQ(V(r, 2)["checked"], false);
             EXPECT_EQ(V(r, 8)["checked"], false);
             // The register is a signed byte: 0xE7 is 231 - 256 = -25.
             EXPECT_EQ(D(T(r, 0)["celsius"]), -25.0);
             EXPECT_EQ(T(r, 0)["checked"], false) << "below 0 at start-up";
             EXPECT_EQ(F(r, 0)["rpm"], 2700);
             EXPECT_EQ(F(r, 1)["checked"], false);
             EXPECT_EQ(F(r, 2)["rpm"], 5400);
         }},
        {"Adm9240WithLm75OnSmbus",
         Board(R"("smbus": [{"address": "0x2D", "chip": "ADM9240",
             "registers": {"0x20": 150, "0x21": 128, "0x25": 100, "0x26": 60, "0x27": 32,
                           "0x4B": "0x80"}},
             {"address": "0x49", "chip": "LM75", "inputs": {"temp": 29.5}}])"),
         {},
         0x40,
         "ADM9240",
         "SMBus address",
         0x2D,
         [](const OnceRun& r) {
             EXPECT_EQ(D(V(r, 0)["value"]), 128 * 0.0141);
             EXPECT_EQ(D(V(r, 1)["value"]), 100 * 0.0141);
             EXPECT_EQ(D(V(r, 2)["value"]), 150 * 0.013);
             // Register 0x25 is read twice: 100 counts are 1.41 V on channel 1, and 9.588 - 29 =
             // -19.412 V on channel 7.
             EXPECT_EQ(D(V(r, 7)["value"]), 100 * (0.0141 * 6.8) - 5.8 * 5);
             // Channels 1 and 7 come from one input: only -12V stays checked.
             EXPECT_EQ(V(r, 1)["checked"], false);
             EXPECT_EQ(V(r, 7)["checked"], true);
             // Register 0x27 gives the whole degrees, and 0x80 in register 0x4B adds the half.
             EXPECT_EQ(D(T(r, 0)["celsius"]), 32.5);
             // The chip has one temperature here, so the LM75 at 0x49 moves into the next slot,
             // with a source code of its own.
             EXPECT_EQ(T(r, 1)["source"], 0x21);
             EXPECT_EQ(D(T(r, 1)["celsius"]), 29.5);
             EXPECT_EQ(T(r, 1)["checked"], true);
             EXPECT_EQ(F(r, 2)["present"], false);
         }},
        {"Gl520smOnSmbus",
         Board(R"("smbus": [{"address": "0x2C", "chip": "GL520SM",
             "registers": {"0x04": 160, "0x0E": 140, "0x14": 174},
             "inputs": {"fan1": 4800, "fan2": 2400}}])"),
         {},
         0x88,
         "GL520SM",
         "SMBus address",
         0x2C,
         [](const OnceRun& r) {
             // The count stands 130 above the temperature: 160 is 30 degrees and 140 is 10.
             EXPECT_EQ(D(T(r, 0)["celsius"]), 30.0);
             EXPECT_EQ(D(T(r, 1)["celsius"]), 10.0);
             EXPECT_EQ(D(V(r, 3)["value"]), 174 * 0.019);
             EXPECT_EQ(F(r, 0)["rpm"], 4800);
             EXPECT_EQ(F(r, 1)["rpm"], 2400);
         }},
        {"Vt82c686aSwitchedOnByTheBoardType",
         Board(R"("pci": [{"slot": "00:07.4", "id": "1106:3057", "revision": "0x30",
             "monitor": {"chip": "VT82C686A", "base": "0xE800", "enabled": false,
                         "registers": {"0x20": "0xA8", "0x21": "0xA9", "0x1F": "0xCB",
                                       "0x22": 120}}}])",
               false),
         {Dword("MotherboardType", 2)},
         0x70,
         "VT82C686A",
         "ISA port",
         0xE800,
         [](const OnceRun& r) {
             // The board has the monitor disabled, so readings appear here because the
             // MotherboardType preset gets it switched on. The count is scaled and shifted before
             // the factor: 25 * 120 + 133 = 3133, about 1.490 V.
             EXPECT_EQ(D(V(r, 0)["value"]), (25 * 120 + 133) * 0.00047564687975646877);
             // Each sensor has its own slope and offset. Registers 0x20, 0x21 and 0x1F hold 168,
             // 169 and 203, which give about 39.7, 40.2 and 60.2 degrees; a mixed-up pair of
             // registers or constants would show.
             EXPECT_EQ(D(T(r, 0)["celsius"]), 168 * 0.427 - 32.08);
             EXPECT_EQ(D(T(r, 1)["celsius"]), 169 * 0.582 - 58.16);
             EXPECT_EQ(D(T(r, 2)["celsius"]), 203 * 0.924 - 127.33);
         }},
        {"Sis5595OnPci",
         Board(R"("pci": [{"slot": "00:01.0", "id": "1039:0008", "revision": "0x01",
             "monitor": {"chip": "SiS5595", "base": "0x0C00", "enabled": true,
                         "registers": {"0x20": 188, "0x21": 186, "0x22": 206, "0x23": 110,
                                       "0x27": "0xEC"}}}])",
               false),
         {},
         0x60,
         "SiS5595",
         "ISA port",
         0x0C00,
         [](const OnceRun& r) {
             EXPECT_EQ(D(V(r, 0)["value"]), 110 * 0.016);
             EXPECT_EQ(D(V(r, 3)["value"]), 206 * 0.016);
             EXPECT_EQ(D(V(r, 4)["value"]), 186 * 0.02688);
             EXPECT_EQ(D(V(r, 5)["value"]), 188 * 0.064);
             // 0xEC has to be taken as -20: (8792 - 2800) * 0.0059277 is about 35.5 degrees. Read
             // as 236 it would come to about 248.
             EXPECT_EQ(D(T(r, 0)["celsius"]), (8792 + 140 * -20) * 0.005927682276229995);
         }},
        {"It8712fOnIsa",
         Board(R"("isa": [{"base": "0x290", "chip": "IT8712F",
             "registers": {"0x20": 110, "0x25": 150, "0x26": 180, "0x27": 190, "0x28": 200,
                           "0x29": 41, "0x2A": 42, "0x2B": 43}}])"),
         {},
         0xA1,
         "IT8712F",
         "ISA port",
         0x290,
         [](const OnceRun& r) {
             // The factors equal those of the W83782D, but the offset is taken from 4.096 and not
             // 3.6: 150 counts give 12.3429 - 16.9691 = -4.6263 V.
             EXPECT_EQ(D(V(r, 7)["value"]), 150 * 0.0822857142857143 - 4.142857142857143 * 4.096);
             EXPECT_EQ(D(V(r, 6)["value"]), 180 * 0.05028571428571429 - 2.142857142857143 * 4.096);
             EXPECT_EQ(D(V(r, 2)["value"]), 190 * 0.02688);
             EXPECT_EQ(D(V(r, 8)["value"]), 200 * 0.016);
             EXPECT_EQ(D(T(r, 2)["celsius"]), 43.0);
         }},
        {"Pc87366AtPort2e",
         Board(R"("superio": [{"port": "0x2E", "chip": "PC87366",
             "inputs": {"thermistor1": 33, "thermistor2": 34, "thermistor3": 35, "temp1": 50,
                        "fan1": 4000}}])"),
         {Dword("MotherboardType", 3)},
         0xC0,
         "PC87366",
         "ISA port",
         0x0680,
         [](const OnceRun& r) {
             // The defaults take the chip's sensor types, thermistors here.
             EXPECT_EQ(D(T(r, 0)["celsius"]), 33.0);
             // The board gives the first slot two candidates, thermistor1 at 33 and temp1 at 50,
             // so the reading tells which sensor was used. In the next case TempDiode0 = 1 turns
             // the same slot to 50.
             EXPECT_EQ(D(T(r, 2)["celsius"]), 35.0);
             EXPECT_EQ(F(r, 0)["rpm"], 4000);
             EXPECT_EQ(V(r, 6)["absent"], true);
         }},
        {"Pc87366DiodesFromTheRegistry",
         Board(R"("superio": [{"port": "0x2E", "chip": "PC87366",
             "inputs": {"thermistor1": 33, "temp1": 50}}])"),
         {Dword("MotherboardType", 3), Dword("TempDiode0", 1)},
         0xC0,
         "PC87366",
         "ISA port",
         0x0680,
         [](const OnceRun& r) { EXPECT_EQ(D(T(r, 0)["celsius"]), 50.0); }},
        {"SmscLpc47m10xOnly",
         Board(R"("superio": [{"port": "0x2E", "chip": "LPC47M10x",
             "inputs": {"fan1": 4915, "fan2": 2457.5}}])"),
         {Dword("MotherboardType", 3)},
         0x00,
         "None",
         "ISA port",
         0x30,
         [](const OnceRun& r) {
             // This chip supplies fans and no voltages, and the chip record stays at "None" even
             // though two fans are read.
             EXPECT_EQ(F(r, 0)["rpm"], 983000 / (100 * 2));
             // 2457.5 rpm matches a count of exactly 200 at divisor 2. The integer division drops
             // the half, so 2457 is printed.
             EXPECT_EQ(F(r, 1)["rpm"], 983000 / (200 * 2));
             EXPECT_EQ(F(r, 1)["present"], true);
             EXPECT_EQ(F(r, 2)["present"], false);
             for (int ch = 0; ch < 9; ++ch)
                 EXPECT_EQ(V(r, ch)["checked"], false) << ch;
         }},
        {"Thmc50OnSmbus",
         Board(R"("smbus": [{"address": "0x2E", "chip": "THMC50",
             "registers": {"0x27": 45, "0x26": "0xF6"}}])"),
         {},
         0xD0,
         "THMC50",
         "SMBus address",
         0x2E,
         [](const OnceRun& r) {
             EXPECT_EQ(D(T(r, 0)["celsius"]), 45.0);
             // 0xF6 is a signed byte too: 246 - 256 = -10.
             EXPECT_EQ(D(T(r, 1)["celsius"]), -10.0);
             EXPECT_EQ(V(r, 0)["absent"], true);
             EXPECT_EQ(F(r, 0)["present"], false);
         }},
        {"Lm80OnSmbus",
         Board(R"("smbus": [{"address": "0x28", "chip": "LM80",
             "registers": {"0x25": 128, "0x26": 64, "0x27": 26, "0x06": "0x80"}}])"),
         {},
         0x20,
         "LM80",
         "SMBus address",
         0x28,
         [](const OnceRun& r) {
             // The ratio form again, with a step of 0.01 and 5 V: 0.01 * (1 + 4.481793) is the
             // factor, and 128 counts give 7.0167 - 22.4090 = -15.3923 V.
             EXPECT_EQ(D(V(r, 7)["value"]), 128 * 0.05481792717086835 - 4.481792717086835 * 5);
             EXPECT_EQ(D(V(r, 6)["value"]), 64 * 0.03222222222222222 - 2.2222222222222223 * 5);
             // The half degree comes from 0x80 in register 0x06, on top of the 26 in register
             // 0x27.
             EXPECT_EQ(D(T(r, 0)["celsius"]), 26.5);
             EXPECT_EQ(F(r, 2)["present"], false);
         }},
        {"Lm87WithThreeTemperaturesOnSmbus",
         Board(R"("smbus": [{"address": "0x2E", "chip": "LM87",
             "registers": {"0x16": "0x04", "0x21": 118, "0x27": 30, "0x26": 41, "0x20": 52}}])"),
         {},
         0x50,
         "LM87",
         "SMBus address",
         0x2E,
         [](const OnceRun& r) {
             EXPECT_EQ(D(V(r, 0)["value"]), 118 * 0.0141);
             // With 0x04 in register 0x16, register 0x20 delivers the third temperature, 52, and
             // channel 2 is absent along with the others listed.
             for (int ch : {1, 2, 6, 7, 8})
                 EXPECT_EQ(V(r, ch)["absent"], true) << ch;
             const double celsius[3] = {30.0, 41.0, 52.0};
             for (int k = 0; k < 3; ++k)
                 EXPECT_EQ(D(T(r, k)["celsius"]), celsius[k]) << k;
         }},
        {"W83782dOnSmbusWithSubClients",
         Board(R"("smbus": [{"address": "0x2D", "chip": "W83782D",
             "registers": {"0x4A": "0x21", "0x27": 33},
             "inputs": {"temp2": -24.5, "temp3": 60}}])"),
         {},
         0x34,
         "W83782D",
         "SMBus address",
         0x2D,
         [](const OnceRun& r) {
             EXPECT_EQ(D(T(r, 0)["celsius"]), 33.0);
             // The sign and the half degree both have to survive the way through the chip's second
             // temperature input.
             EXPECT_EQ(D(T(r, 1)["celsius"]), -24.5);
             EXPECT_EQ(D(T(r, 2)["celsius"]), 60.0);
             EXPECT_EQ(T(r, 1)["checked"], false) << "below 0 at start-up";
         }},
        {"Gl525smOnSmbus",
         Board(R"("smbus": [{"address": "0x2C", "chip": "GL525SM",
             "registers": {"0x20": 80, "0x23": 64, "0x25": 16}}])"),
         {},
         0x90,
         "GL525SM",
         "SMBus address",
         0x2C,
         [](const OnceRun& r) {
             EXPECT_EQ(D(V(r, 0)["value"]), (80 + 3) * 0.020078);
             // The correction of three counts changes its sign with the channel: 80 + 3 on channel
             // 0, but 64 - 3 = 61 on channel 4, about 1.750 V.
             EXPECT_EQ(D(V(r, 4)["value"]), (64 - 3) * 0.028682857142857142);
             EXPECT_EQ(D(V(r, 7)["value"]), (16 + 3) * 0.150585 - 7.5 * 2.57);
         }},
        {"AliM5897OnSmbus",
         Board(R"("smbus": [{"address": "0x2D", "chip": "ALi M5897",
             "registers": {"0x20": 16, "0x21": 64, "0x22": 96, "0x23": 200, "0x4E": 43}}])"),
         {},
         0xB0,
         "ALi M5897",
         "SMBus address",
         0x2D,
         [](const OnceRun& r) {
             // The registers do not follow the channel order: 0x22 feeds channel 0, 0x20 channel
             // 3, 0x23 channel 4 and 0x21 channel 5. Two counts are added before the factor, so 96
             // becomes 98 * 0.016 = 1.568 V.
             EXPECT_EQ(D(V(r, 0)["value"]), (96 + 2) * 0.016);
             EXPECT_EQ(D(V(r, 3)["value"]), (16 + 2) * 0.016);
             EXPECT_EQ(D(V(r, 4)["value"]), (200 + 2) * 0.021333333333333333);
             EXPECT_EQ(D(V(r, 5)["value"]), (64 + 2) * 0.06706382978723405);
             EXPECT_EQ(D(T(r, 1)["celsius"]), 43.0);
         }},
        {"NoChipAtAll",
         Board(""),
         {},
         0x00,
         "None",
         "ISA port",
         0x30,
         [](const OnceRun& r) {
             // The board still has its SMBus host, but no device is described on it, so the search
             // has to end without a chip.
             for (int ch = 0; ch < 9; ++ch) {
                 EXPECT_EQ(V(r, ch)["absent"], true) << ch;
                 EXPECT_EQ(V(r, ch)["checked"], false) << ch;
             }
             EXPECT_EQ(T(r, 0)["source"], 0);  // no chip: no chip source
             EXPECT_EQ(D(T(r, 0)["celsius"]), 0.0);
         }},
    };
    return cases;
}

class OnceFamilies : public testing::TestWithParam<FamilyCase> {};

TEST_P(OnceFamilies, PrintsTheChipsChannels) {
    const FamilyCase& c = GetParam();
    const OnceRun r = Once(c.board, c.presets);
    // The common checks run for boards with presets as well, so a MotherboardType preset must not
    // lead to a registry write either.
    ExpectChip(r, c.id, c.chipName, c.access, c.base);
    c.check(r);
}

INSTANTIATE_TEST_SUITE_P(Boards, OnceFamilies, testing::ValuesIn(Families()), test::CaseName());

}  // namespace
}  // namespace kelvora

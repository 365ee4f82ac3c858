// libFuzzer target for the board-file loader: any text is a machine or a BoardError
// with a one-line message; nothing else may escape, and no input may crash, hang or
// allocate without bound (the CTest run sets -timeout and -malloc_limit_mb).
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz_check.h"
#include "sim/board_file.h"
#include "sim/board_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using kelvora::fuzz::Check;
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const std::string source = "fuzz.json";
    try {
        const auto machine = kelvora::sim::LoadBoardText(text, source);
        Check(machine != nullptr, "a board loaded as no machine");
    } catch (const kelvora::sim::BoardError& e) {
        const std::string message = e.what();
        kelvora::fuzz::CheckOneLineMessage(message, "the board loader");
        Check(message.rfind(source + ": ", 0) == 0,
              "the board loader's message does not name the file: " + message);
    } catch (const std::exception& e) {
        kelvora::fuzz::Broken(std::string("the board loader threw something else: ") + e.what());
    }
    return 0;
}

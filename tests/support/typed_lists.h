#pragma once
// Lists of register numbers, commands, offsets and ports to loop over, held in the
// type they are used as: `for (uint8_t reg : test::Bytes{0x4C, 0x4D})`.
#include <cstdint>
#include <initializer_list>

namespace kelvora::test {

using Bytes = std::initializer_list<uint8_t>;
using Words = std::initializer_list<uint16_t>;

}  // namespace kelvora::test

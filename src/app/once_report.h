#pragma once
#include <cstdio>

namespace kelvora {

struct System;

// What one reading shows: all sixteen channels with their values, limits and the
// state of their tests, as a table in the main window's order or as JSON (UTF-8).
void PrintOnceTable(const System& s, std::FILE* out);
void PrintOnceJson(const System& s, std::FILE* out);

}  // namespace kelvora

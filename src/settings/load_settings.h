#pragma once

namespace kelvora {

struct System;

void LoadSettings(System& s);
// Points VoltNames and TempNames at the fixed names and the label fields.
void BindNameTables(System& s);

}  // namespace kelvora

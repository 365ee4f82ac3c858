#pragma once

#include "ui/dialog_model.h"

namespace kelvora {

inline constexpr int kMainWindowDialogId = 110;

// Controls of the main window. Channel i of a group uses the i-th control of each
// of its columns.
inline constexpr int kCheckVoltFirst = 1010;  // 1010 to 1018
inline constexpr int kValueVoltFirst = 1019;  // 1019 to 1027
inline constexpr int kLampVoltFirst = 1042;   // 1042 to 1050
inline constexpr int kCheckTempFirst = 1028;  // 1028 to 1031
inline constexpr int kValueTempFirst = 1032;  // 1032 to 1035
inline constexpr int kLampTempFirst = 1051;   // 1051 to 1054
inline constexpr int kCheckFanFirst = 1036;   // 1036 to 1038
inline constexpr int kValueFanFirst = 1039;   // 1039 to 1041
inline constexpr int kLampFanFirst = 1055;    // 1055 to 1057
inline constexpr int kTempTitleId = 1099;
inline constexpr int kPropertiesButtonId = 1085;

// Dialog 110: caption "Kelvora", "MS Sans Serif" 8, 207 x 159 dialog units; per
// group a title, an etched line, and a check box, a value text and a lamp per
// channel (the first check box of each group starts a tab group); then the
// Properties button. Template order: the voltage, temperature and fan groups, each
// title, line, check boxes, value texts, lamps; the button last.
const DialogTemplate& MainWindowTemplate();

}  // namespace kelvora

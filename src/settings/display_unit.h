#pragma once

namespace kelvora {

struct Settings;

// Celsius to the unit the user shows temperatures in: the value itself for 'C',
// otherwise Fahrenheit. Only display and logging convert; limits never do.
double ToDisplayUnit(const Settings& settings, double celsius);

}  // namespace kelvora

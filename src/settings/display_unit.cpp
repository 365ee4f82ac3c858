/*
 * Scales Celsius to Fahrenheit by subtracting a negative product: 100 gives 32 + 180 = 212.
 */
#include "settings/display_unit.h"

#include "settings/settings.h"

namespace kelvora {

double ToDisplayUnit(const Settings& settings, double celsius) {
    if (settings.TempUnits == 'C')
        return celsius;
    return 32.0 - celsius * -1.8;
}

}  // namespace kelvora

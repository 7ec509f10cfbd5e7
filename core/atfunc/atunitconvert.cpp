// Unit conversion: the units of ten kinds with their factors against the kind's base unit, the
// decimal prefixes, the temperature scales, and the @function that converts between them.
#include "core/atfunc/atunits.h"

#include "core/atfunc/atmathargs.h"
#include "core/atfunc/attext_internal.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmwords.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tktext.h"

#include <cassert>
#include <cstring>

namespace {

enum UnitKind : uint8_t {
    kMass = 1,
    kLength,
    kTime,
    kPressure,
    kForce,
    kEnergy,
    kPower,
    kFluxDensity,
    kTemperature,
    kVolume,
};

// One unit: its kind, how many of it make one base unit of the kind (0 for a temperature scale,
// converted by rule), and whether it takes a prefix. The factors are the units' definitions.
struct Unit {
    UnitKind kind;
    double factor;
    bool prefixed;
};

constexpr double kPound = 453.59237;  // grams
constexpr double kFoot = 0.3048;  // metres
constexpr double kGravity = 9.80665;  // metres per second squared
constexpr double kPoundForce = kPound / 1000 * kGravity;  // newtons
constexpr double kHorsepower = 550 * kFoot * kPoundForce;  // watts

// By unit index, in the order of the cell engine's unit words.
constexpr Unit kUnits[48] = {
    {kMass, 1, true},  // gram
    {kMass, 1 / (kPoundForce / kFoot * 1000), false},  // slug
    {kMass, 1 / kPound, false},  // pound mass
    {kMass, 1 / 1.66053906660e-24, true},  // atomic mass unit
    {kMass, 1 / (kPound / 16), false},  // ounce mass
    {kLength, 1, true},  // metre
    {kLength, 1 / 1609.344, false},  // statute mile
    {kLength, 1 / 1852.0, false},  // nautical mile
    {kLength, 1 / 0.0254, false},  // inch
    {kLength, 1 / kFoot, false},  // foot
    {kLength, 1 / (3 * kFoot), false},  // yard
    {kLength, 1e10, true},  // angstrom
    {kLength, 72 / 0.0254, false},  // pica point, 1/72 inch
    {kTime, 1, false},  // year of 365.25 days
    {kTime, 365.25, false},  // day
    {kTime, 365.25 * 24, false},  // hour
    {kTime, 365.25 * 24 * 60, false},  // minute
    {kTime, 365.25 * 24 * 60 * 60, true},  // second
    {kPressure, 1, true},  // pascal
    {kPressure, 1 / 101325.0, true},  // atmosphere
    {kPressure, 760 / 101325.0, true},  // millimetre of mercury
    {kForce, 1, true},  // newton
    {kForce, 1e5, true},  // dyne
    {kForce, 1 / kPoundForce, false},  // pound force
    {kEnergy, 1, true},  // joule
    {kEnergy, 1e7, true},  // erg
    {kEnergy, 1 / 4.184, true},  // thermochemical calorie
    {kEnergy, 1 / 4.1868, true},  // international calorie
    {kEnergy, 1 / 1.602176634e-19, true},  // electronvolt
    {kEnergy, 1 / (kHorsepower * 3600), false},  // horsepower-hour
    {kEnergy, 1 / 3600.0, true},  // watt-hour
    {kEnergy, 1 / (kFoot * kPound / 1000 * kFoot), false},  // foot-poundal
    {kEnergy, 1 / 1055.05585262, false},  // British thermal unit
    {kPower, 1, false},  // horsepower
    {kPower, kHorsepower, true},  // watt
    {kFluxDensity, 1, true},  // tesla
    {kFluxDensity, 1e4, true},  // gauss
    {kTemperature, 0, true},  // kelvin
    {kTemperature, 0, false},  // degree Celsius
    {kTemperature, 0, false},  // degree Fahrenheit
    {kVolume, 1, false},  // US gallon
    {kVolume, 768, false},  // teaspoon
    {kVolume, 256, false},  // tablespoon
    {kVolume, 128, false},  // fluid ounce
    {kVolume, 16, false},  // cup
    {kVolume, 8, false},  // pint
    {kVolume, 4, false},  // quart
    {kVolume, 3.785411784, true},  // litre
};

// By prefix index, from exa to atto.
constexpr double kPrefixes[16] = {1e18, 1e15, 1e12, 1e9,  1e6,  1e3,   1e2,   1e1,
                                  1e-1, 1e-2, 1e-3, 1e-6, 1e-9, 1e-12, 1e-15, 1e-18};

constexpr int32_t kKelvin = 37;  // then Celsius and Fahrenheit
constexpr int32_t kToKelvin[3] = {0, 4, 8};  // by scale, from kelvin on
constexpr int32_t kFromKelvin[3] = {0, 1, 2};

double PrefixFactor(int32_t prefix) { return prefix < 0 ? 1 : kPrefixes[prefix]; }

// The unit text at depth, its letters without their accents, parsed; false when it names none.
bool UnitAt(uint32_t depth, int32_t* unit, int32_t* prefix)
{
    char mapped[kATTextRoom];
    TKCopyMappedRecord r{FMNStackStringAt(depth), -1, mapped, kATTextMost, kTKMapBaseLetters, 1};
    if (TKStrCopyMapped(&r) != kTKTextDone) return false;
    mapped[r.targetSize] = '\0';
    return AtParseUnit(mapped, unit, prefix);
}

}  // namespace

bool AtParseUnit(const char* text, int32_t* unit, int32_t* prefix)
{
    const uint32_t length = uint32_t(std::strlen(text));
    *prefix = -1;
    *unit = FMWordIndex(kFMWordsUnits, text, length);
    if (*unit >= 0) return true;
    const uint32_t first = CMMbCharLength(text);
    if (!first || first >= length) return false;
    *unit = FMWordIndex(kFMWordsUnits, text + first, length - first);
    if (*unit < 0 || !kUnits[*unit].prefixed) return false;
    *prefix = FMWordIndex(kFMWordsPrefixes, text, first);
    return *prefix >= 0;
}

void AtTemperatureStep(int32_t mode)
{
    double& x = FMNStackAt(0)->number;
    switch (mode) {
    case 0:
        break;
    case 1:
        x -= 273.15;
        break;
    case 2:
        x = (x - 273.15) * 1.8 + 32;
        break;
    case 4:
        x += 273.15;
        break;
    case 8:
        x = (x - 32) / 1.8 + 273.15;
        break;
    default:
        assert(!"no such temperature step");
    }
}

void AtConvertUnits(int32_t count)
{
    if (count != 3 || FMNStackDepth() < 3) {
        AtCheckArgCount(count, 0);
        return;
    }
    // By depth: the to-unit, the from-unit, the number.
    const uint8_t masks[3] = {kFMMaskString, kFMMaskString, kFMMaskValue};
    NStackClassifyArgs(2);
    if (!NStackCheckArgsPattern(3, masks)) return;
    int32_t to = 0, toPrefix = 0, from = 0, fromPrefix = 0;
    double x = 0;
    if (!UnitAt(0, &to, &toPrefix) || !UnitAt(1, &from, &fromPrefix) || !ATNumberAt(2, &x) ||
        kUnits[from].kind != kUnits[to].kind) {
        ATReplaceArgsByErr(count);
        return;
    }
    FMNStackDropN(3);
    NStackPushReal(x * PrefixFactor(fromPrefix));
    if (kUnits[from].factor != 0)
        FMNStackAt(0)->number /= kUnits[from].factor;
    else
        AtTemperatureStep(kToKelvin[from - kKelvin]);
    if (kUnits[to].factor != 0)
        FMNStackAt(0)->number *= kUnits[to].factor;
    else
        AtTemperatureStep(kFromKelvin[to - kKelvin]);
    // The to-prefix last, so that a prefixed kelvin scales the temperature itself.
    ATReplaceTop(FMNStackAt(0)->number / PrefixFactor(toPrefix));
}

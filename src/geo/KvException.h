// SPDX-License-Identifier: MIT
#pragma once
// The error of the geodesy classes, and the texts of their numbered messages. The four-digit
// number at the start of a text is part of it; callers may test it with Number().
#include <stdexcept>
#include <string>

namespace kalvor::geo {

namespace msg {
// Errors: the conversion produces no result. (The last one has no number of its own.)
inline constexpr const char* LatitudeOutOfScope = "0210 Latitude %s out of scope";
inline constexpr const char* LongitudeOutOfScope = "0211 Longitude %s out of scope";
inline constexpr const char* EastingOutOfScope = "0215 Easting %s out of scope";
inline constexpr const char* NorthingOutOfScope = "0216 Northing %s out of scope";
inline constexpr const char* ZoneOutOfScope = "0225 Zone \"%d%s\" out of scope";
inline constexpr const char* NoEllipsoid = "Ellipsoid \"%s\" of the datum is not registered";
// Warnings: the conversion goes on with a corrected value.
inline constexpr const char* Distorted = "0236 Result will be distorted for current parameters";
inline constexpr const char* LatitudeCorrected = "0240 Latitude out of scope - corrected.";
inline constexpr const char* LongitudeCorrected = "0241 Longitude out of scope - corrected.";
inline constexpr const char* OriginLatitudeCorrected =
    "0244 Origin lattitude out of scope - corrected.";
inline constexpr const char* MeridianCorrected = "0245 Standard meridian out of scope - corrected.";
inline constexpr const char* ScaleFactorCorrected = "0248 Scale factor out of scope - corrected.";
} // namespace msg

class EkvException : public std::runtime_error {
public:
    // The message is the pattern formatted with the arguments: a pattern with one "%" takes
    // the text ("%s"), one with two takes the integer and the text ("%d", "%s"). Any other
    // pattern, or one whose conversions do not fit the arguments, is the message unchanged.
    explicit EkvException(const std::string& pattern, int intArgument = 0,
                          const std::string& textArgument = {});

    const std::string& Pattern() const { return pattern_; }
    int IntArgument() const { return intArgument_; }
    const std::string& TextArgument() const { return textArgument_; }
    // The number at the start of the message (225 for "0225 ..."), 0 when there is none.
    int Number() const;

    // The message a pattern gives with these arguments (the rule above).
    static std::string FormatMessage(const std::string& pattern, int intArgument,
                                     const std::string& textArgument);

private:
    std::string pattern_;
    int intArgument_;
    std::string textArgument_;
};

// A real value as shown in messages: general format, 15 significant digits, "." as the
// decimal separator whatever the locale ("0.785398163397448", "1e-05", "nan").
std::string RealText(double value);

} // namespace kalvor::geo

#pragma once
#include <QString>
#include <optional>

// Numbers in files, settings and boxes always use "." as decimal separator,
// whatever the user's locale says.

// A decimal number ("." separator, optional exponent, blanks around allowed);
// nothing for an empty or malformed text, a group separator or inf/nan.
std::optional<double> parseDecimal(const QString &text);

// General format: up to 15 significant digits, no trailing zeros.
QString formatGeneral(double value);

// A coordinate for display and storage: rounded to five significant digits,
// then written with three decimals (43.0208333 -> "43.021").
QString formatCoordinate(double value);

// Whole number nearest to value, a half going to the even one.
double roundHalfEven(double value);

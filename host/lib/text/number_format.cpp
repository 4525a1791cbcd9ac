#include "host/lib/text/number_format.h"

#include <charconv>
#include <cstdio>

namespace zrk::host {

namespace {

// std::to_chars without a precision gives the shortest round trip.
template <typename Real>
std::string Shortest(Real value) {
  char text[64];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  std::string out(text, r.ptr);
  if (out.find_first_of(".en") == std::string::npos) out += ".0";
  return out;
}

std::string Printed(const char *format, int precision, double value) {
  char text[400];  // %.2f of the largest double has 309 digits before the point
  (void)std::snprintf(text, sizeof text, format, precision, value);
  return text;
}

}  // namespace

std::string FormatDouble(double value) { return Shortest(value); }

std::string FormatSingle(float value) { return Shortest(value); }

std::string FormatCurrency(std::int64_t units) {
  const bool negative = units < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  std::string fraction = std::to_string(magnitude % 10000);
  fraction.insert(0, 4 - fraction.size(), '0');
  while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
  return (negative ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction;
}

std::string FormatSignificant(double value, int digits) { return Printed("%.*g", digits, value); }

std::string FormatFixed(double value, int decimals) { return Printed("%.*f", decimals, value); }

}  // namespace zrk::host

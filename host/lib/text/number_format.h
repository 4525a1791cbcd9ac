// Numbers as the emulator writes them.  Transcripts use the shortest
// forms that read back as the same value, the same on every platform;
// the call log and the report keep printf's forms.
//
//   FormatDouble(2)              "2.0"     always a point or an exponent
//   FormatDouble(0.1)            "0.1"     "1e+20", "inf", "nan" as they are
//   FormatSingle(0.1f)           "0.1"     the shortest text of the float
//   FormatCurrency(15000)        "1.5"     a Currency's units of 1/10,000
//   FormatSignificant(2.5, 10)   "2.5"     printf's %.10g
//   FormatFixed(2021.03, 2)      "2021.03" printf's %.2f (C runtimes may
//                                          round a tie differently)
#pragma once

#include <cstdint>
#include <string>

namespace zrk::host {

std::string FormatDouble(double value);
std::string FormatSingle(float value);
std::string FormatCurrency(std::int64_t units);
std::string FormatSignificant(double value, int digits);
std::string FormatFixed(double value, int decimals);

}  // namespace zrk::host

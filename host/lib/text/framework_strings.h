// The framework's string functions as Xojo programs see them: positions
// count from 1, lengths count characters (UTF-8 code points; bytes when
// `utf8` is false, for a string of no known encoding), and searching
// ignores letter case, as InStr, Replace and CountFields do.
//
//   Mid("héllo", 2, 3)          "éll"
//   InStr("Hello", "L")         3
//   CountFields("", ",")        0
//   NthField("a,b,,c", ",", 4)  "c"
//   Str(1.0 / 3)                "0.3333333"
//   Val("12abc")                12.0
//   Format(1234.5, "#,##0.00")  "1,234.50"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zrk::host::framework {

std::int64_t Len(std::string_view s, bool utf8);
std::string Left(std::string_view s, std::int64_t count, bool utf8);
std::string Right(std::string_view s, std::int64_t count, bool utf8);
// From `start` (below 1 counts as 1) to the end, or `length` characters.
std::string Mid(std::string_view s, std::int64_t start, std::optional<std::int64_t> length,
                bool utf8);
// Where `find` first starts at or after `start`; 0 when it does not, or
// when `find` is empty.
std::int64_t InStr(std::int64_t start, std::string_view source, std::string_view find, bool utf8);
// The first (or every) occurrence of `from` replaced.
std::string Replace(std::string_view source, std::string_view from, std::string_view to, bool all,
                    bool utf8);
std::string Uppercase(std::string_view s, bool utf8);
std::string Lowercase(std::string_view s, bool utf8);
// Without the white space at either end.
std::string Trim(std::string_view s, bool utf8);
// The fields `delimiter` separates; an empty source has none, an empty
// delimiter makes the whole source one field.
std::int64_t CountFields(std::string_view source, std::string_view delimiter, bool utf8);
// The field at `n` (from 1); empty when there is none.
std::string NthField(std::string_view source, std::string_view delimiter, std::int64_t n,
                     bool utf8);

// Seven significant digits, then an exponent: "2.5", "1234567", "1.234568e+7".
std::string Str(double value);
// The number the text begins with, after blanks: decimals with an
// exponent, &h, &o and &b integers; 0 when it begins with none.
double Val(std::string_view text);
// A number laid out by a pattern of # and 0 (digits), "." (the point),
// "," (thousands), "%" (times 100), "\x" (x as it is) and other
// characters as they are; up to three sections split by ";" serve
// positive, negative and zero values.
std::string Format(double value, std::string_view pattern);
// The character of that code point in UTF-8; empty for none.
std::string Chr(std::int64_t code);
// The code of the first character; 0 for an empty string.
std::int64_t Asc(std::string_view s, bool utf8);

}  // namespace zrk::host::framework

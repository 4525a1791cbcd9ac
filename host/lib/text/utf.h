// Unicode's three encoding forms, UTF-8, UTF-16 and UTF-32, as the
// emulator reads and writes them wherever text changes form: the host's
// text conversion, wide strings and transcripts.
//
//   DecodeUtf8("A\xE2\x82\xAC")  ->  U"A\u20AC"
//   EncodeUtf16(U"\U0001F600")   ->  u"\xD83D\xDE00"
//
// Decoding never fails: each malformed sequence becomes one U+FFFD, so
// what comes out is always scalar values.
#pragma once

#include <string>
#include <string_view>

namespace zrk::host {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// At most U+10FFFF and no surrogate: what every form can hold.
constexpr bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// A lead byte's sequence is taken as far as its continuation bytes go;
// the sequence, or the stray byte, is one U+FFFD when it is cut short,
// overlong, a surrogate or above U+10FFFF.
std::u32string DecodeUtf8(std::string_view bytes);
// A surrogate without its partner is one U+FFFD.
std::u32string DecodeUtf16(std::u16string_view units);
// A surrogate or a value above U+10FFFF is U+FFFD.
std::u32string DecodeUtf32(std::u32string_view units);

// The one- to four-byte form of `c`, and the one or two units; `c` must
// be a scalar value (the decoders give only those).
void AppendUtf8(std::string &out, char32_t c);
void AppendUtf16(std::u16string &out, char32_t c);

std::string EncodeUtf8(std::u32string_view text);
std::u16string EncodeUtf16(std::u32string_view text);

}  // namespace zrk::host

#include "host/lib/text/wide.h"

#include "host/lib/text/utf.h"

namespace zrk::host {

static_assert(sizeof(wchar_t) == sizeof(char16_t) || sizeof(wchar_t) == sizeof(char32_t));

std::wstring WideFromUtf8(std::string_view utf8) {
  const std::u32string text = DecodeUtf8(utf8);
  if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
    const std::u16string units = EncodeUtf16(text);
    return std::wstring(units.begin(), units.end());
  } else {
    return std::wstring(text.begin(), text.end());
  }
}

std::string Utf8FromWide(std::wstring_view wide) {
  if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
    const std::u16string units(wide.begin(), wide.end());
    return EncodeUtf8(DecodeUtf16(units));
  } else {
    const std::u32string units(wide.begin(), wide.end());
    return EncodeUtf8(DecodeUtf32(units));
  }
}

}  // namespace zrk::host

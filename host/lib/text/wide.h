// The platform's wide characters, as WString parameters and results
// carry them: UTF-16 where wchar_t has 16 bits (Windows), UTF-32 where it
// has 32 (Linux).  Malformed text becomes U+FFFD, as in utf.h.
#pragma once

#include <string>
#include <string_view>

namespace zrk::host {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace zrk::host

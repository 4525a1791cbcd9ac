#include "runtime/host_strings.h"

#include <cstddef>
#include <cstring>
#include <limits>

#include "entries/host_version.h"
#include "runtime/guarded_call.h"
#include "runtime/scoped_handles.h"
#include "runtime/trace.h"

namespace zrk {

namespace {

// Hosts from this version take the encoding along with the bytes.
constexpr double kStringWithEncodingFrom = 2012.0;
// Hosts from this version take UTF-32 data themselves; older ones get
// it converted to UTF-16 here.
constexpr double kUTF32StringsFrom = 2013.0;

// The host takes lengths as signed 32-bit integers.
constexpr std::int64_t kLongestHostText = std::numeric_limits<std::int32_t>::max();

// UTF-32 text of fewer values is converted on the stack, two units a
// value and the terminator; longer text takes a block.
constexpr std::uint64_t kBlockFromValues = 200;
constexpr std::size_t kLocalUnits = 2 * (kBlockFromValues - 1) + 1;
static_assert(kLocalUnits == 399);

bool IsAscii(const char *bytes, std::int64_t length) {
  for (std::int64_t i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(bytes[i]) > 0x7F) return false;
  }
  return true;
}

// A new string of the bytes, tagged with `encoding`.
HostString BuildTagged(const char *bytes, std::int32_t length, TextEncodingCode encoding) {
  if (HostVersion >= kStringWithEncodingFrom) {
    return REALBuildStringWithEncoding(bytes, length, encoding);
  }
  const HostString string = REALBuildString(bytes, length);
  if (string == nullptr) return nullptr;
  REALSetStringEncoding(string, encoding);
  return string;
}

// Through a host string in `encoding` to a new UTF-8 one.  The host is
// handed the intermediate even when it is nil.
HostString ConvertedToUTF8(const char *bytes, std::int32_t length, TextEncodingCode encoding) {
  const ScopedHostString intermediate(REALBuildStringWithEncoding(bytes, length, encoding));
  return REALConvertString(intermediate.get(), kREALTextEncodingUTF8);
}

// Steps after the null and empty checks; runs under the handlers.
HostString BuildInEncoding(const void *data, std::int64_t byteLength, TextEncodingCode encoding) {
  if (byteLength > kLongestHostText) {
    if (DebugOn()) DebugTrace("Count too big for REALBuildUnicodeString.");
    return nullptr;
  }
  const auto *bytes = static_cast<const char *>(data);
  switch (encoding) {
    case kREALTextEncodingUTF16:
      return REALBuildUnicodeStringUTF16(static_cast<const std::uint16_t *>(data),
                                         static_cast<std::uint32_t>(byteLength));
    case kREALTextEncodingUTF32:
      return REALBuildUnicodeStringUTF32(static_cast<const std::uint32_t *>(data), byteLength);
    case kREALTextEncodingMacRoman:
    case kREALTextEncodingISOLatin1:
    case kREALTextEncodingWindowsLatin1:
    case kREALTextEncodingUnknown:
      // Plain ASCII reads the same in all of these.
      if (IsAscii(bytes, byteLength)) encoding = kREALTextEncodingASCII;
      break;
    case kREALTextEncodingASCII:
    case kREALTextEncodingUTF8:
      break;
    default:
      if (DebugOn()) DebugTraceUnsigned("Unknown encoding in REALBuildUnicodeString", encoding);
      break;
  }
  return BuildTagged(bytes, static_cast<std::int32_t>(byteLength), encoding);
}

}  // namespace

HostString CString2RB(const char *text, TextEncodingCode encoding) {
  if (DebugOn()) {
    if (encoding == kREALTextEncodingUTF16) {
      DebugTrace("Error: kREALTextEncodingUTF16 not useful for CString2RB!");
    } else if (encoding == kREALTextEncodingUTF32) {
      DebugTrace("Error: kREALTextEncodingUTF32 not useful for CString2RB!");
    }
  }
  if (text == nullptr) return nullptr;
  const std::size_t length = std::strlen(text);
  if (DebugOn() && encoding == kREALTextEncodingASCII && length != 0 &&
      !IsAscii(text, static_cast<std::int64_t>(length))) {
    DebugTraceString("Error: text is not ascii", text);
  }
  return REALBuildUnicodeString(text, static_cast<std::int64_t>(length), encoding);
}

HostString REALBuildUnicodeString(const void *data, std::int64_t byteLength,
                                  TextEncodingCode encoding) {
  if (data == nullptr || byteLength <= 0) return nullptr;
  return GuardedCall([=] { return BuildInEncoding(data, byteLength, encoding); });
}

HostString REALBuildUnicodeStringUTF16(const std::uint16_t *units, std::uint32_t byteLength) {
  if (units == nullptr || byteLength > kLongestHostText) return nullptr;
  const auto *bytes = reinterpret_cast<const char *>(units);
  const auto length = static_cast<std::int32_t>(byteLength);
  if (HostVersion >= kStringWithEncodingFrom) {
    return ConvertedToUTF8(bytes, length, kREALTextEncodingUTF16);
  }
  const ScopedHostString intermediate(REALBuildString(bytes, length));
  if (intermediate.get() == nullptr) {
    if (DebugOn()) DebugTrace("Out of memory in REALBuildUnicodeStringUTF16.");
    return nullptr;
  }
  REALSetStringEncoding(intermediate.get(), kREALTextEncodingUTF16);
  return REALConvertString(intermediate.get(), kREALTextEncodingUTF8);
}

HostString REALBuildUnicodeStringUTF32(const std::uint32_t *values, std::int64_t byteLength) {
  if (values == nullptr || byteLength < 0 || byteLength > kLongestHostText) return nullptr;
  if (HostVersion >= kUTF32StringsFrom) {
    return ConvertedToUTF8(reinterpret_cast<const char *>(values),
                           static_cast<std::int32_t>(byteLength), kREALTextEncodingUTF32);
  }
  // One to three trailing bytes make no value and are ignored.
  const auto count = static_cast<std::uint64_t>(byteLength) / sizeof(std::uint32_t);
  if (count < kBlockFromValues) {
    std::uint16_t buffer[kLocalUnits];
    const std::uint64_t units = ConvertUTF32ToUTF16(values, count, buffer);
    return REALBuildUnicodeStringUTF16(buffer,
                                       static_cast<std::uint32_t>(units * sizeof(std::uint16_t)));
  }
  const ZeroedBlock block(static_cast<std::int64_t>((2 * count + 1) * sizeof(std::uint16_t)));
  if (!block) {
    if (DebugOn()) DebugTrace("Out of memory in REALBuildUnicodeStringUTF32.");
    return nullptr;
  }
  auto *buffer = static_cast<std::uint16_t *>(block.get());
  const std::uint64_t units = ConvertUTF32ToUTF16(values, count, buffer);
  return REALBuildUnicodeStringUTF16(buffer,
                                     static_cast<std::uint32_t>(units * sizeof(std::uint16_t)));
}

}  // namespace zrk

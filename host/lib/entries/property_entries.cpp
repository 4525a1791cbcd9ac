// The by-name property entries, one family a row: the entry, the C type
// it assigns from or reads into, and the declared type whose width and
// conversions it has (property_by_name.h finds the property and
// converts).  A Pascal string's and a CFStringRef's pointer travel as a
// Ptr.
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/property_by_name.h"

namespace zrk::host::internal {

#define ZRK_SET_BY_NAME(entry, T, type)                                        \
  Boolean entry(Handle object, const char *name, T value) {                    \
    return SetPropertyByName(object, name, {#entry, ValueType::type}, &value); \
  }
#define ZRK_GET_BY_NAME(entry, R, T, type)                                                  \
  R entry(Handle object, const char *name, T *out) {                                        \
    return static_cast<R>(GetPropertyByName(object, name, {#entry, ValueType::type}, out)); \
  }

// clang-format off
ZRK_SET_BY_NAME(REALSetPropValueString,      Handle,                 String)
ZRK_SET_BY_NAME(PluginSetPropValueText,      Handle,                 Text)
ZRK_SET_BY_NAME(REALSetPropValueInteger,     std::int64_t,           Int64)
ZRK_SET_BY_NAME(REALSetPropValueUInteger,    std::uint64_t,          UInt64)
ZRK_SET_BY_NAME(REALSetPropValueInt,         std::int32_t,           Int32)
ZRK_SET_BY_NAME(REALSetPropValueInt8,        char,                   Int8)
ZRK_SET_BY_NAME(REALSetPropValueInt16,       std::int16_t,           Int16)
ZRK_SET_BY_NAME(REALSetPropValueInt64,       std::int64_t,           Int64)
ZRK_SET_BY_NAME(REALSetPropValueUInt16,      std::uint16_t,          UInt16)
ZRK_SET_BY_NAME(REALSetPropValueUInt32,      std::uint32_t,          UInt32)
ZRK_SET_BY_NAME(REALSetPropValueUInt64,      std::uint64_t,          UInt64)
ZRK_SET_BY_NAME(REALSetPropValueCurrency,    std::int64_t,           Currency)
ZRK_SET_BY_NAME(REALSetPropValueColor,       std::uint32_t,          Color)
ZRK_SET_BY_NAME(REALSetPropValueSingle,      float,                  Single)
ZRK_SET_BY_NAME(REALSetPropValueDouble,      double,                 Double)
ZRK_SET_BY_NAME(REALSetPropValueBoolean,     Boolean,                Boolean)
ZRK_SET_BY_NAME(REALSetPropValuePtr,         void *,                 Ptr)
ZRK_SET_BY_NAME(REALSetPropValueCString,     const char *,           CString)
ZRK_SET_BY_NAME(REALSetPropValueWString,     const wchar_t *,        WString)
ZRK_SET_BY_NAME(REALSetPropValuePString,     const unsigned char *,  Ptr)
ZRK_SET_BY_NAME(REALSetPropValueCFStringRef, const void *,           Ptr)
ZRK_SET_BY_NAME(REALSetPropValueObject,      Handle,                 Object)

ZRK_GET_BY_NAME(REALGetPropValueString,      long,    Handle,                 String)
ZRK_GET_BY_NAME(PluginGetPropValueText,      Boolean, Handle,                 Text)
ZRK_GET_BY_NAME(REALGetPropValueInteger,     Boolean, std::int64_t,           Int64)
ZRK_GET_BY_NAME(REALGetPropValueUInteger,    Boolean, std::uint64_t,          UInt64)
ZRK_GET_BY_NAME(REALGetPropValueInt,         Boolean, std::uint32_t,          Int32)
ZRK_GET_BY_NAME(REALGetPropValueInt8,        Boolean, char,                   Int8)
ZRK_GET_BY_NAME(REALGetPropValueInt16,       Boolean, std::int16_t,           Int16)
ZRK_GET_BY_NAME(REALGetPropValueInt64,       Boolean, std::int64_t,           Int64)
ZRK_GET_BY_NAME(REALGetPropValueUInt8,       Boolean, unsigned char,          UInt8)
ZRK_GET_BY_NAME(REALGetPropValueUInt16,      Boolean, std::uint16_t,          UInt16)
ZRK_GET_BY_NAME(REALGetPropValueUInt32,      Boolean, std::uint32_t,          UInt32)
ZRK_GET_BY_NAME(REALGetPropValueUInt64,      Boolean, std::uint64_t,          UInt64)
ZRK_GET_BY_NAME(REALGetPropValueCurrency,    Boolean, std::int64_t,           Currency)
ZRK_GET_BY_NAME(REALGetPropValueColor,       Boolean, std::uint32_t,          Color)
ZRK_GET_BY_NAME(REALGetPropValueSingle,      Boolean, float,                  Single)
ZRK_GET_BY_NAME(REALGetPropValueDouble,      long,    double,                 Double)
ZRK_GET_BY_NAME(REALGetPropValueBool,        Boolean, Boolean,                Boolean)
ZRK_GET_BY_NAME(REALGetPropValuePtr,         long,    void *,                 Ptr)
ZRK_GET_BY_NAME(REALGetPropValueCString,     long,    const char *,           CString)
ZRK_GET_BY_NAME(REALGetPropValueWString,     long,    const wchar_t *,        WString)
ZRK_GET_BY_NAME(REALGetPropValuePString,     long,    const unsigned char *,  Ptr)
ZRK_GET_BY_NAME(REALGetPropValueCFStringRef, long,    const void *,           Ptr)
ZRK_GET_BY_NAME(REALGetPropValueObject,      long,    Handle,                 Object)
// clang-format on

#undef ZRK_SET_BY_NAME
#undef ZRK_GET_BY_NAME

}  // namespace zrk::host::internal

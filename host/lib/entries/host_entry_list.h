// The one list of host entries the emulator answers, in the host's own
// order: the name a plug-in asks the resolver for, then the C shape of
// the function it gets back.  Everything else is generated from it: the
// names (kHostEntryNames), the declarations each family file defines
// (entry_functions.h) and the resolver's table (host_entry_table.cpp).
//
// The shapes use the host's own words: a Boolean is one byte, a Handle
// an opaque string, object or array, records are pointers.
#pragma once

#include <cstddef>
#include <cstdint>

// The record types by name only: a plug-in calls the registration entries
// through pointers to them, and a call through another pointer type is a
// mismatched call (UBSan's function check).  Never read through.
namespace zrk {
struct ClassDefinition;
struct ModuleDefinition;
struct ControlDefinition;
struct MobileControlDefinition;
struct InterfaceDefinition;
struct MethodDefinition;
}  // namespace zrk

namespace zrk::host::entry_shape {
using Boolean = unsigned char;
using Handle = void *;
using ClassRecord = zrk::ClassDefinition *;
using ModuleRecord = zrk::ModuleDefinition *;
using ControlRecord = zrk::ControlDefinition *;
using MobileControlRecord = zrk::MobileControlDefinition *;
using InterfaceRecord = zrk::InterfaceDefinition *;
using MethodRecord = zrk::MethodDefinition *;

// What PluginGetStringData fills: the text in the encoding asked for,
// which stays valid until PluginDisposeStringData.  The private words
// are the host's own.
struct StringData {
  const void *data;
  std::size_t length;
  std::uint32_t encoding;
  const void *private1;
  std::uint32_t private2;
};
static_assert(sizeof(StringData) == 40);

// A Graphics' text style as REALGetGraphicsFontStyle fills it and
// REALSetGraphicsStyle reads it (graphics/graphics_entries.cpp).
struct FontStyle;
// A control's bounds as GetControlBounds fills them.
struct ControlRect {
  std::int16_t top, left, bottom, right;
};
}  // namespace zrk::host::entry_shape

// clang-format off
#define ZRK_HOST_ENTRY_LIST(X)                                                                    \
  /* start-up */                                                                                  \
  X(REALGetRBVersion,                        double())                                            \
  X(RegisterPluginVersion,                   void(std::int32_t))                                  \
  X(REALinRuntime,                           Boolean())                                           \
  X(PluginRegisterClass,                     void(ClassRecord))                                   \
  X(PluginRegisterClassExtension,            void(ClassRecord))                                   \
  X(PluginRegisterModule,                    void(ModuleRecord))                                  \
  X(PluginRegisterControl,                   void(ControlRecord))                                 \
  X(PluginRegisterMobileControl,             void(MobileControlRecord))                           \
  /* controls in the window */                                                                    \
  X(GetControlBounds,                        void(Handle, ControlRect *))                         \
  X(ctlPosGetter,                            std::int64_t(Handle, std::int64_t))                  \
  X(ctlPosSetter,                            void(Handle, std::int64_t, std::int64_t))            \
  X(GetControlVisible,                       Boolean(Handle))                                     \
  X(SetControlVisible,                       void(Handle, Boolean))                               \
  X(REALGetControlEnabled,                   Boolean(Handle))                                     \
  X(controlEnabledSetter,                    void(Handle, std::int64_t, Boolean))                 \
  X(REALGetControlFocus,                     Boolean(Handle))                                     \
  X(REALSetControlFocus,                     void(Handle, Boolean))                               \
  X(REALGetControlName,                      Handle(Handle))                                      \
  X(REALGetControlParent,                    Handle(Handle))                                      \
  X(getControlWindow,                        Handle(Handle))                                      \
  X(REALInvalidateControl,                   void(Handle))                                        \
  X(REALInvalidateControlRect,               void(Handle, int, int, int, int))                    \
  X(PluginRegisterInterface,                 void(InterfaceRecord))                               \
  X(PluginRegisterMethod,                    void(MethodRecord))                                  \
  /* objects */                                                                                   \
  X(PluginNewInstance,                       Handle(const char *))                                \
  X(pluginObjectType,                        void *(const char *))                                \
  X(CreateInstance,                          Handle(void *))                                      \
  X(PluginNewInstanceOfClass,                Handle(ClassRecord))                                 \
  X(RuntimeObjectIsa,                        Boolean(Handle, void *))                             \
  X(GetInterfaceRoutine,                     void *(Handle, const char *, const char *))          \
  X(PluginGetDelegateInvoker,                void *(Handle))                                      \
  X(RuntimeRaiseException,                   void(Handle))                                        \
  X(REALUnlockObject,                        void(Handle))                                        \
  X(REALLockObject,                          void(Handle))                                        \
  /* properties by name: the assigning entries, then the reading ones */                          \
  X(REALSetPropValueString,                  Boolean(Handle, const char *, Handle))               \
  X(PluginSetPropValueText,                  Boolean(Handle, const char *, Handle))               \
  X(REALSetPropValueInteger,                 Boolean(Handle, const char *, std::int64_t))         \
  X(REALSetPropValueUInteger,                Boolean(Handle, const char *, std::uint64_t))        \
  X(REALSetPropValueInt,                     Boolean(Handle, const char *, std::int32_t))         \
  X(REALSetPropValueInt8,                    Boolean(Handle, const char *, char))                 \
  X(REALSetPropValueInt16,                   Boolean(Handle, const char *, std::int16_t))         \
  X(REALSetPropValueInt64,                   Boolean(Handle, const char *, std::int64_t))         \
  X(REALSetPropValueUInt16,                  Boolean(Handle, const char *, std::uint16_t))        \
  X(REALSetPropValueUInt32,                  Boolean(Handle, const char *, std::uint32_t))        \
  X(REALSetPropValueUInt64,                  Boolean(Handle, const char *, std::uint64_t))        \
  X(REALSetPropValueCurrency,                Boolean(Handle, const char *, std::int64_t))         \
  X(REALSetPropValueColor,                   Boolean(Handle, const char *, std::uint32_t))        \
  X(REALSetPropValueSingle,                  Boolean(Handle, const char *, float))                \
  X(REALSetPropValueDouble,                  Boolean(Handle, const char *, double))               \
  X(REALSetPropValueBoolean,                 Boolean(Handle, const char *, Boolean))              \
  X(REALSetPropValuePtr,                     Boolean(Handle, const char *, void *))               \
  X(REALSetPropValueCString,                 Boolean(Handle, const char *, const char *))         \
  X(REALSetPropValueWString,                 Boolean(Handle, const char *, const wchar_t *))      \
  X(REALSetPropValuePString,                 Boolean(Handle, const char *, const unsigned char *)) \
  X(REALSetPropValueCFStringRef,             Boolean(Handle, const char *, const void *))         \
  X(REALSetPropValueObject,                  Boolean(Handle, const char *, Handle))               \
  X(REALGetPropValueString,                  long(Handle, const char *, Handle *))                \
  X(PluginGetPropValueText,                  Boolean(Handle, const char *, Handle *))             \
  X(REALGetPropValueInteger,                 Boolean(Handle, const char *, std::int64_t *))       \
  X(REALGetPropValueUInteger,                Boolean(Handle, const char *, std::uint64_t *))      \
  X(REALGetPropValueInt,                     Boolean(Handle, const char *, std::uint32_t *))      \
  X(REALGetPropValueInt8,                    Boolean(Handle, const char *, char *))               \
  X(REALGetPropValueInt16,                   Boolean(Handle, const char *, std::int16_t *))       \
  X(REALGetPropValueInt64,                   Boolean(Handle, const char *, std::int64_t *))       \
  X(REALGetPropValueUInt8,                   Boolean(Handle, const char *, unsigned char *))      \
  X(REALGetPropValueUInt16,                  Boolean(Handle, const char *, std::uint16_t *))      \
  X(REALGetPropValueUInt32,                  Boolean(Handle, const char *, std::uint32_t *))      \
  X(REALGetPropValueUInt64,                  Boolean(Handle, const char *, std::uint64_t *))      \
  X(REALGetPropValueCurrency,                Boolean(Handle, const char *, std::int64_t *))       \
  X(REALGetPropValueColor,                   Boolean(Handle, const char *, std::uint32_t *))      \
  X(REALGetPropValueSingle,                  Boolean(Handle, const char *, float *))              \
  X(REALGetPropValueDouble,                  long(Handle, const char *, double *))                \
  X(REALGetPropValueBool,                    Boolean(Handle, const char *, Boolean *))            \
  X(REALGetPropValuePtr,                     long(Handle, const char *, void **))                 \
  X(REALGetPropValueCString,                 long(Handle, const char *, const char **))           \
  X(REALGetPropValueWString,                 long(Handle, const char *, const wchar_t **))        \
  X(REALGetPropValuePString,                 long(Handle, const char *, const unsigned char **))  \
  X(REALGetPropValueCFStringRef,             long(Handle, const char *, const void **))           \
  X(REALGetPropValueObject,                  long(Handle, const char *, Handle *))                \
  /* events */                                                                                    \
  X(GetEventInstance,                        void *(Handle, std::int64_t))                        \
  /* strings */                                                                                   \
  X(REALLockString,                          void(Handle))                                        \
  X(REALUnlockString,                        void(Handle))                                        \
  X(REALBuildString,                         Handle(const char *, std::int32_t))                  \
  X(REALBuildStringWithEncoding,             Handle(const char *, std::int32_t, std::uint32_t))   \
  X(StringGetCString,                        void *(Handle))                                      \
  X(REALGetStringEncoding,                   std::uint32_t(Handle))                               \
  X(REALSetStringEncoding,                   void(Handle, std::uint32_t))                         \
  X(REALConvertString,                       Handle(Handle, std::uint32_t))                       \
  X(PluginGetStringData,                     Boolean(Handle, std::uint32_t, StringData *))        \
  X(PluginDisposeStringData,                 void(StringData *))                                  \
  /* arrays */                                                                                    \
  X(RuntimeArrayCreateSingleDimBoundedArray, Handle(std::int32_t, std::int64_t))                  \
  X(RuntimeUBound,                           std::int64_t(Handle))                                \
  X(PluginObjectArrayGetProc,                void *(Handle))                                      \
  /* variants */                                                                                  \
  X(StringToVariant,                         Handle(Handle))                                      \
  X(IntegerToVariant,                        Handle(std::int64_t))                                \
  X(DoubleToVariant,                         Handle(double))                                      \
  X(BooleanToVariant,                        Handle(Boolean))                                     \
  X(Int32ToVariant,                          Handle(std::int64_t))                                \
  X(Int64ToVariant,                          Handle(std::int64_t))                                \
  X(UInt32ToVariant,                         Handle(std::uint32_t))                               \
  X(UInt64ToVariant,                         Handle(std::uint64_t))                               \
  X(CurrencyToVariant,                       Handle(std::int64_t))                                \
  X(SingleToVariant,                         Handle(float))                                       \
  X(ColorToVariant,                          Handle(std::uint32_t))                               \
  X(OSTypeToVariant,                         Handle(std::uint32_t))                               \
  X(PluginNewVariantText,                    Handle(Handle))                                      \
  X(CStringToVariant,                        Handle(const char *))                                \
  X(WStringToVariant,                        Handle(const wchar_t *))                             \
  X(PStringToVariant,                        Handle(const unsigned char *))                       \
  X(PtrToVariant,                            Handle(void *))                                      \
  X(CFStringRefToVariant,                    Handle(const void *))                                \
  /* structure variants (structure_variant_entries.cpp) */                                        \
  X(PluginStructureToVariant,                Handle(const void *, std::size_t))                   \
  X(PluginStructureFromVariant,              Boolean(Handle, void *, std::size_t))                \
  /* framework methods */                                                                         \
  X(REALLoadGlobalMethod,                    void *(const char *, const char *))                  \
  X(REALLoadObjectMethod,                    void *(Handle, const char *))                        \
  /* databases: the records, then the objects behind them */                                     \
  X(PluginRegisterDBEngine,                  void(void *))                                        \
  X(PluginRegisterDBCursor,                  void(void *))                                        \
  X(PluginRegisterDBTable,                   void(void *))                                        \
  X(RegisterDatabaseConnection,              void(void *))                                        \
  X(REALConstructDBDatabase,                 void(Handle, void *, void *))                        \
  X(REALGetDBFromREALdbDatabase,             void *(Handle))                                      \
  X(REALdbDatabaseFromDBDatabase,            Handle(void *, void *))                              \
  X(REALdbCursorFromDBCursor,                Handle(void *, void *))                              \
  X(NewRowSetFromDBCursor,                   Handle(void *, void *))                              \
  X(REALGetCursorFromREALdbCursor,           void *(Handle))                                      \
  X(REALGetDBHost,                           Handle(Handle))                                      \
  X(REALGetDBUserName,                       Handle(Handle))                                      \
  X(REALGetDBPassword,                       Handle(Handle))                                      \
  X(REALGetDBDatabaseName,                   Handle(Handle))                                      \
  X(REALSetDBIsConnected,                    void(Handle, Boolean))                               \
  /* graphics */                                                                                  \
  X(RuntimeGraphicsDrawLine,                 void(Handle, std::int64_t, std::int64_t, std::int64_t, std::int64_t)) \
  X(RuntimeGraphicsDrawString,               void(Handle, Handle, std::int64_t, std::int64_t, std::int64_t)) \
  X(RuntimeGraphicsStringWidth,              std::int64_t(Handle, Handle))                        \
  X(RuntimeGraphicsStringHeight,             std::int64_t(Handle, Handle, std::int64_t))          \
  X(RuntimeGraphicsTextAscent,               std::int64_t(Handle))                                \
  X(RuntimeGraphicsTextHeight,               std::int64_t(Handle))                                \
  X(REALGetGraphicsOrigin,                   void(Handle, std::int32_t *, std::int32_t *))        \
  X(REALSetGraphicsOrigin,                   void(Handle, std::int32_t, std::int32_t))            \
  X(REALSetGraphicsStyle,                    void(Handle, FontStyle *))                           \
  X(REALGetGraphicsFontStyle,                void(Handle, FontStyle *))
// clang-format on

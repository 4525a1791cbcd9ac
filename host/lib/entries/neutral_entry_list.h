// The entries the emulator has no behaviour for yet: every other name the
// SDK's glue code can ask the resolver for, with the C shape the glue
// casts the answer to.  Each gets a neutral function of exactly that shape
// (neutral_entries.h): it names itself once a run in the transcript
// ("? not emulated: NAME"), leaves the arguments alone but for a few
// out-parameters it clears, and returns zero, false or nil.  A name
// that gains a behaviour moves to host_entry_list.h; the table refuses a
// name in both lists.
//
// The shapes use the words of host_entry_list.h; the SDK's other types
// are written here as what they are on a 64-bit target.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/lib/entries/host_entry_list.h"

namespace zrk::host::entry_shape {
using Proc = void (*)();
// The host's rectangle: four 16-bit edges.
struct Rect {
  std::int16_t top, left, bottom, right;
};
static_assert(sizeof(Rect) == 8);
enum PixelType : int {};
using BackgroundTaskProc = void (*)(void *);
using DataSourceProc = Handle (*)(void *, int);
using DataSourceInterfaceProc = void (*)();
// Records and blocks by name only: the host's (a system event, a
// picture's or a font's description, converted text) and the plug-in's
// (its registration records, its database and cursor data).
struct AppleEvent;
struct PictureDescription;
struct FontStyle;
struct TextData;
struct EnumRecord;
struct StructureRecord;
struct DBEngineRecord;
struct DBCursorRecord;
struct DBTableRecord;
struct DBConnectionRecord;
struct DBDatabaseData;
struct DBCursorData;
}  // namespace zrk::host::entry_shape

// In the order of the glue's own list of names.
// clang-format off
#define ZRK_NEUTRAL_ENTRY_LIST(X)                                                                                     \
  X(DesignAddDataSource,                     void(const char *, const char *, void *, int))                           \
  X(FolderItemFromPath,                      Handle(const char *))                                                    \
  X(GetControlHWND,                          void *(Handle))                                                          \
  X(GetRBScriptResolver,                     void *(const char *))                                                    \
  X(GetTabPanelVisible,                      Boolean(Handle))                                                         \
  X(IsDarkMode,                              Boolean())                                                               \
  X(IsXojoMainThread,                        Boolean())                                                               \
  X(IsXojoThread,                            Boolean())                                                               \
  X(PluginAddEventHandler,                   Boolean(Handle, Handle, void *))                                         \
  X(PluginBooleanArrayGetProc,               void *(Handle))                                                          \
  X(PluginBooleanArrayInsertProc,            void *(Handle))                                                          \
  X(PluginBooleanArraySetProc,               void *(Handle))                                                          \
  X(PluginBuildText,                         Handle(const void *, std::size_t, const char *))                         \
  X(PluginCallFunctionWithExceptionHandler,  Handle(void (*)(void *), void *))                                        \
  X(PluginColorArrayGetProc,                 void *(Handle))                                                          \
  X(PluginColorArrayInsertProc,              void *(Handle))                                                          \
  X(PluginColorArraySetProc,                 void *(Handle))                                                          \
  X(PluginCompareText,                       std::int64_t(Handle, Handle, std::int64_t))                              \
  X(PluginConcatenateText,                   Handle(Handle, Handle))                                                  \
  X(PluginCopyTextCFString,                  const void *(Handle))                                                    \
  X(PluginCurrencyArrayGetProc,              void *(Handle))                                                          \
  X(PluginCurrencyArrayInsertProc,           void *(Handle))                                                          \
  X(PluginCurrencyArraySetProc,              void *(Handle))                                                          \
  X(PluginDefaultControlCaption,             Handle())                                                                \
  X(PluginDefaultControlFont,                Handle())                                                                \
  X(PluginDefaultControlFontSize,            std::uint32_t())                                                         \
  X(PluginDisposeTextData,                   void(TextData *))                                                        \
  X(PluginDoubleArrayGetProc,                void *(Handle))                                                          \
  X(PluginDoubleArrayInsertProc,             void *(Handle))                                                          \
  X(PluginDoubleArraySetProc,                void *(Handle))                                                          \
  X(PluginGetPluginData,                     void *(Handle, void *))                                                  \
  X(PluginGetTextData,                       TextData *(Handle, const char *, Boolean))                               \
  X(PluginInt16ArrayGetProc,                 void *(Handle))                                                          \
  X(PluginInt16ArrayInsertProc,              void *(Handle))                                                          \
  X(PluginInt16ArraySetProc,                 void *(Handle))                                                          \
  X(PluginInt32ArrayGetProc,                 void *(Handle))                                                          \
  X(PluginInt32ArraySetProc,                 void *(Handle))                                                          \
  X(PluginInt64ArrayGetProc,                 void *(Handle))                                                          \
  X(PluginInt64ArraySetProc,                 void *(Handle))                                                          \
  X(PluginInt8ArrayGetProc,                  void *(Handle))                                                          \
  X(PluginInt8ArrayInsertProc,               void *(Handle))                                                          \
  X(PluginInt8ArraySetProc,                  void *(Handle))                                                          \
  X(PluginIntegerArrayGetProc,               void *(Handle))                                                          \
  X(PluginIntegerArrayInsertProc,            void *(Handle))                                                          \
  X(PluginIntegerArraySetProc,               void *(Handle))                                                          \
  X(PluginIsEventHandled,                    Boolean(Handle, Handle))                                                 \
  X(PluginLoadSharedMethod,                  void *(void *, const char *))                                            \
  X(PluginLockText,                          void(Handle))                                                            \
  X(PluginMarkSocketUsage,                   void())                                                                  \
  X(PluginObjectArrayInsertProc,             void *(Handle))                                                          \
  X(PluginObjectArraySetProc,                void *(Handle))                                                          \
  X(PluginPictureGetType,                    std::int64_t(Handle))                                                    \
  X(PluginRegisterBackgroundTask,            std::int32_t(BackgroundTaskProc, std::uint32_t, void *))                 \
  X(PluginRegisterEnum,                      void(EnumRecord *))                                                      \
  X(PluginRegisterStructure,                 void(StructureRecord *))                                                 \
  X(PluginRemoveEventHandler,                Boolean(Handle, Handle, void *))                                         \
  X(PluginSingleArrayGetProc,                void *(Handle))                                                          \
  X(PluginSingleArrayInsertProc,             void *(Handle))                                                          \
  X(PluginSingleArraySetProc,                void *(Handle))                                                          \
  X(PluginStringArrayGetProc,                void *(Handle))                                                          \
  X(PluginStringArrayInsertProc,             void *(Handle))                                                          \
  X(PluginStringArraySetProc,                void *(Handle))                                                          \
  X(PluginTextArrayGetProc,                  void *(Handle))                                                          \
  X(PluginTextArrayInsertProc,               void *(Handle))                                                          \
  X(PluginTextArraySetProc,                  void *(Handle))                                                          \
  X(PluginUInt16ArrayGetProc,                void *(Handle))                                                          \
  X(PluginUInt16ArrayInsertProc,             void *(Handle))                                                          \
  X(PluginUInt16ArraySetProc,                void *(Handle))                                                          \
  X(PluginUInt32ArrayGetProc,                void *(Handle))                                                          \
  X(PluginUInt32ArrayInsertProc,             void *(Handle))                                                          \
  X(PluginUInt32ArraySetProc,                void *(Handle))                                                          \
  X(PluginUInt64ArrayGetProc,                void *(Handle))                                                          \
  X(PluginUInt64ArrayInsertProc,             void *(Handle))                                                          \
  X(PluginUInt64ArraySetProc,                void *(Handle))                                                          \
  X(PluginUInt8ArrayGetProc,                 void *(Handle))                                                          \
  X(PluginUInt8ArrayInsertProc,              void *(Handle))                                                          \
  X(PluginUInt8ArraySetProc,                 void *(Handle))                                                          \
  X(PluginUIntegerArrayGetProc,              void *(Handle))                                                          \
  X(PluginUIntegerArrayInsertProc,           void *(Handle))                                                          \
  X(PluginUIntegerArraySetProc,              void *(Handle))                                                          \
  X(PluginUnlockText,                        void(Handle))                                                            \
  X(PluginUnregisterBackgroundTask,          void(std::int32_t))                                                      \
  X(PtrToMemoryBlock,                        Handle(void *))                                                          \
  X(REALAccessAppleEvent,                    AppleEvent *(Handle))                                                    \
  X(REALAccessAppleEventReply,               AppleEvent *(Handle))                                                    \
  X(REALBuildAEDescList,                     Handle(const AppleEvent *, Boolean))                                     \
  X(REALBuildAEObjSpecifier,                 Handle(const AppleEvent *, Boolean))                                     \
  X(REALBuildAppleEvent,                     Handle(const AppleEvent *, Boolean))                                     \
  X(REALBuildPictureFromBuffer,              Handle(std::uint32_t, std::uint32_t, PixelType, void *, std::uint32_t))  \
  X(REALBuildPictureFromDIB,                 Handle(void *, Boolean))                                                 \
  X(REALBuildPictureFromPictureDescription,  Handle(PictureDescription *, Boolean))                                   \
  X(REALCopyPictureCGImage,                  void *(Handle))                                                          \
  X(REALDBConnectionDialogAddField,          void(unsigned long, Handle, Handle, Boolean))                            \
  X(REALDBConnectionDialogCreate,            unsigned long())                                                         \
  X(REALDBConnectionDialogDelete,            void(unsigned long))                                                     \
  X(REALDBConnectionDialogShow,              Handle(unsigned long, Handle))                                           \
  X(REALDrawPicturePrimitive,                void(Handle, Handle, const Rect *, int))                                 \
  X(REALGetControlGraphics,                  Handle(Handle))                                                          \
  X(REALGetControlGraphicsWithDC,            Handle(Handle, void *))                                                  \
  X(REALGetControlHandle,                    void *(Handle))                                                          \
  X(REALGetFontEncoding,                     std::uint32_t(const char *))                                             \
  X(REALGetPictureMask,                      Handle(Handle, Boolean))                                                 \
  X(REALGetProjectFolder,                    Handle())                                                                \
  X(REALGetStringCFString,                   const void *(Handle, Boolean))                                           \
  X(REALGetStringSystemStr,                  void(Handle, Boolean, unsigned char *))                                  \
  X(REALGetSystemTextEncoding,               std::uint32_t())                                                         \
  X(REALGetWin32Charset,                     int())                                                                   \
  X(REALGetWindowHandle,                     void *(Handle))                                                          \
  X(REALGraphicsDC,                          void *(Handle))                                                          \
  X(REALGraphicsGdkDrawable,                 void *(Handle))                                                          \
  X(REALGraphicsReleaseDC,                   void(Handle))                                                            \
  X(REALInDebugMode,                         Boolean())                                                               \
  X(REALLockPictureDescription,              Boolean(Handle, PictureDescription *, std::uint32_t))                    \
  X(REALPictureClearCache,                   void(Handle))                                                            \
  X(REALSetAccelerator,                      void(Handle, Handle))                                                    \
  X(REALSetSpecialBackground,                void(Handle, std::uint32_t *))                                           \
  X(REALStripAmpersands,                     void(Handle *))                                                          \
  X(REALYieldToRB,                           void())                                                                  \
  X(REALpathFromFolderItem,                  Handle(Handle))                                                          \
  X(RegisterDataSource,                      void(const char *, DataSourceProc))                                      \
  X(RegisterDataSourceInterface,             void(const char *, DataSourceInterfaceProc))                             \
  X(RuntimeAddString,                        Handle(Handle, Handle))                                                  \
  X(RuntimeArrayDirectGetGetProc,            void *(Handle))                                                          \
  X(RuntimeArrayDirectGetInsertProc,         void *(Handle))                                                          \
  X(RuntimeArrayDirectGetSetProc,            void *(Handle))                                                          \
  X(RuntimeDirectReadIntArray,               int(Handle, std::int64_t))                                               \
  X(RuntimeDirectReadObjectArray,            Handle(Handle, std::int64_t))                                            \
  X(RuntimeDirectReadStringArray,            Handle(Handle, std::int64_t))                                            \
  X(RuntimeDirectReadStructureArray,         void(Handle, std::int64_t, void *))                                      \
  X(RuntimeMsgBox,                           void(Handle))                                                            \
  X(RuntimeStringCompare,                    std::int64_t(Handle, Handle))                                            \
  X(SocketWrite,                             void(Handle, Handle))                                                    \
  X(StringGetPString,                        unsigned char *(Handle))                                                 \
  X(drawPicturePrimitive,                    void(Handle, const Rect *, int))                                         \
  X(lockPictureDescription,                  void(Handle, PictureDescription *))                                      \
  X(memoryBlockGetPtr,                       void *(Handle))                                                          \
  X(memoryBlockGetSize,                      std::int64_t(Handle))                                                    \
  X(newMemoryBlock,                          Handle(int))                                                             \
  X(newPicture,                              Handle(std::int64_t, std::int64_t, std::int64_t))                        \
  X(pluginPictureGraphicsGetter,             Handle(Handle))                                                          \
  X(pluginSocketListen,                      void(Handle))                                                            \
  X(pluginSocketLookahead,                   Handle(Handle, int))                                                     \
  X(pluginSocketRead,                        Handle(Handle, int))                                                     \
  X(pluginSocketReadAll,                     Handle(Handle))                                                          \
  X(socketClose,                             void(Handle))                                                            \
  X(socketDirectConnect,                     void(Handle, Handle, int))                                               \
  X(socketGetEvents,                         int(Handle, int))                                                        \
  X(socketLastErrorCode,                     int(Handle, int))                                                        \
  X(socketLocalAddressGetter,                Handle(Handle))                                                          \
  X(socketPoll,                              void(Handle))                                                            \
  X(unlockPictureDescription,                void(Handle))
// clang-format on

#include "catalog/member_behaviours.h"

#include "runtime/host_exceptions.h"
#include "runtime/text_encodings.h"

namespace zrk {

namespace behaviour {

template <typename Result>
Result TraceThenZero(const char *text) {
  DebugTrace(text);
  if constexpr (!std::is_void_v<Result>) return Result{};
}

// Every result type a traced member has.
template void TraceThenZero<void>(const char *);
template Integer TraceThenZero<Integer>(const char *);
template Boolean TraceThenZero<Boolean>(const char *);
template Double TraceThenZero<Double>(const char *);
template void *TraceThenZero<void *>(const char *);

}  // namespace behaviour

void RaisePlatformNotSupported() {
  RaiseHostException("PlatformNotSupportedException", "NSView class is Mac only.",
                     kREALTextEncodingASCII);
}

// A switch turned off halfway cuts the lines short; the raise still comes.
void ConstructorFrame(Instance instance, Double left, Double top, Double width, Double height) {
  if (DebugOn()) DebugTracePointer("ConstructorFrame", instance);
  if (DebugOn()) DebugTraceDouble("left", left);
  if (DebugOn()) DebugTraceDouble("top", top);
  if (DebugOn()) DebugTraceDouble("width", width);
  if (DebugOn()) DebugTraceDouble("height", height);
  RaisePlatformNotSupported();
}

void ConstructorHandle(Instance instance, Integer handle) {
  if (DebugOn()) DebugTracePointer("ConstructorHandle", instance);
  if (DebugOn()) DebugTraceInt64("handle", handle);
  RaisePlatformNotSupported();
}

void ConstructorDummy(Instance instance) {
  if (DebugOn()) DebugTrace("ConstructorDummy");
  ConstructorFrame(instance, 0.0, 0.0, 100.0, 100.0);
}

void NSControlConstructor(void *instance) {
  if (DebugOn()) DebugTracePointer("NSControlConstructor", instance);
}

void NSPathControlConstructor(void * /*instance*/) {
  if (DebugOn()) DebugTrace("NSPathControlConstructor");
}

}  // namespace zrk

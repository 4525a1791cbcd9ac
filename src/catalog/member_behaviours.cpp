#include "catalog/member_behaviours.h"

#include "runtime/host_exceptions.h"
#include "runtime/text_encodings.h"

namespace zrk {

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

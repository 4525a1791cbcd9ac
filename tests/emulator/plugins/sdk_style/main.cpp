// A test plug-in written as a third-party plug-in would be, with its own
// record declarations: it exercises what the host does for any plug-in
// (instance data, calling conventions, record versions, host entries).
#include "platform/export.h"
#include "plugin_records.h"

namespace sdk_style {

namespace {
Resolver resolver = nullptr;
}  // namespace

Resolver TheResolver() { return resolver; }

}  // namespace sdk_style

extern "C" ZRK_EXPORT void REALPluginMain(sdk_style::Resolver host) {
  using namespace sdk_style;
  resolver = host;
  if (const auto announce = Entry<void (*)(std::int32_t)>("RegisterPluginVersion")) announce(13);
  RegisterInstanceParts();
  RegisterCallParts();
  RegisterRecordParts();
  RegisterEntryParts();
  RegisterEventParts();
  RegisterReferenceParts();
  RegisterPropertyParts();
  RegisterVariantParts();
  RegisterStructureParts();
}

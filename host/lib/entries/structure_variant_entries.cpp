// Variants of structures: PluginStructureToVariant copies a structure's
// bytes into a new Variant the plug-in owns; PluginStructureFromVariant
// copies them back out, when the Variant holds a structure of exactly the
// size asked for (the host knows no more of a structure's type than its
// size), and answers false without writing otherwise.
#include <cstring>
#include <string>

#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"

namespace zrk::host::internal {

namespace {

// A structure longer than this is taken for a bad size, not copied.
constexpr std::size_t kMaxStructureBytes = std::size_t{1} << 24;

std::string Bytes(std::size_t size) { return std::to_string(size) + " bytes"; }

}  // namespace

Handle PluginStructureToVariant(const void *data, std::size_t size) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const std::string call = "PluginStructureToVariant(" + Bytes(size) + ")";
  if ((data == nullptr && size > 0) || size > kMaxStructureBytes) {
    state.faults.push_back(call + (data == nullptr ? " from a null pointer" : ", too many"));
    state.calls.push_back(call + " -> nil");
    return nullptr;
  }
  HandleInfo info;
  info.kind = HandleKind::Object;
  info.className = "Variant";
  void *variant = AddHandle(state, std::move(info));
  const auto *bytes = static_cast<const unsigned char *>(data);
  state.structureVariants[variant].assign(bytes, bytes + size);
  state.calls.push_back(call + " -> " + Describe(state, variant) + " Variant of a structure");
  return variant;
}

Boolean PluginStructureFromVariant(Handle variant, void *out, std::size_t size) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const std::string call =
      "PluginStructureFromVariant(" + Describe(state, variant) + ", " + Bytes(size) + ")";
  const auto found = state.structureVariants.find(variant);
  const bool live = variant == nullptr || LiveObject(state, variant, "PluginStructureFromVariant");
  if (!live || found == state.structureVariants.end() || found->second.size() != size ||
      (out == nullptr && size > 0)) {
    state.calls.push_back(call + " -> false");
    return 0;
  }
  if (size > 0) std::memcpy(out, found->second.data(), size);
  state.calls.push_back(call + " -> true");
  return 1;
}

}  // namespace zrk::host::internal

#include "bench_host.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<std::uint64_t> dropped{0};
}  // namespace

// The library writes here (the POSIX platform layer looks for it).
extern "C" __attribute__((visibility("default"), noinline)) void OutputDebugStringA(const char *) {
  dropped.fetch_add(1, std::memory_order_relaxed);
}

namespace zrk::bench {

namespace {
unsigned char NotInRuntime() { return 0; }
double HostVersion2021() { return 2021.03; }
void AnnounceSink(std::int32_t) {}
void RegisterSink(void *) {}
}  // namespace

__attribute__((noinline)) void SetStringEncodingSink(void *string, std::uint32_t encoding) {
  asm volatile("" : : "r"(string), "r"(encoding) : "memory");
}

__attribute__((noinline)) void *EmptyStringGetter(void *instance, std::int32_t param) {
  asm volatile("" : : "r"(instance), "r"(param) : "memory");
  return nullptr;
}

void *Resolve(const char *name) {
  if (std::strcmp(name, "REALSetStringEncoding") == 0) {
    return reinterpret_cast<void *>(&SetStringEncodingSink);
  }
  if (std::strcmp(name, "REALinRuntime") == 0) return reinterpret_cast<void *>(&NotInRuntime);
  if (std::strcmp(name, "REALGetRBVersion") == 0) return reinterpret_cast<void *>(&HostVersion2021);
  if (std::strcmp(name, "RegisterPluginVersion") == 0) {
    return reinterpret_cast<void *>(&AnnounceSink);
  }
  if (std::strcmp(name, "PluginRegisterClass") == 0 ||
      std::strcmp(name, "PluginRegisterClassExtension") == 0 ||
      std::strcmp(name, "PluginRegisterModule") == 0) {
    return reinterpret_cast<void *>(&RegisterSink);
  }
  return nullptr;
}

AnyFunction PropertyGetter(const ClassDefinition &record, const char *name) {
  for (Count i = 0; i < record.propertyCount; ++i) {
    const PropertyDefinition &p = record.properties[i];
    if (p.name != nullptr && std::strcmp(p.name, name) == 0) return p.getter;
  }
  return nullptr;
}

std::uint64_t CountMembers(const ClassDefinition &record) {
  return record.propertyCount + record.methodCount + record.eventCount + record.constantCount +
         record.sharedPropertyCount + record.sharedMethodCount + record.delegateCount +
         record.enumCount;
}

std::uint64_t DroppedMessages() { return dropped.load(std::memory_order_relaxed); }

}  // namespace zrk::bench

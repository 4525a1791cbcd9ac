#include "host/lib/records/module_namespace.h"

#include <algorithm>
#include <cstring>

#include "host/lib/records/control_record.h"
#include "host/lib/records/interface_record.h"
#include "host/lib/records/record_decoder.h"
#include "host/lib/records/record_layout.h"

namespace zrk::host {

namespace {

using Bytes = const unsigned char *;

std::uint64_t Word(const void *base, std::size_t offset) {
  std::uint64_t value;
  std::memcpy(&value, static_cast<Bytes>(base) + offset, sizeof value);
  return value;
}

const void *PointerAt(const void *base, std::size_t offset) {
  return reinterpret_cast<const void *>(static_cast<std::uintptr_t>(Word(base, offset)));
}

std::string Qualified(const std::string &outer, const DecodedText &name) {
  return name && !name->empty() ? outer + "." + *name : std::string();
}

class Walker {
 public:
  NamespaceWalk Take() { return std::move(walk_); }

  void Module(const void *record, const std::string &name, int depth) {
    using namespace layout::module_record;
    if (std::find(seen_.begin(), seen_.end(), record) != seen_.end()) {
      walk_.problems.push_back("module " + name + " holds itself in its namespace");
      return;
    }
    seen_.push_back(record);
    std::int32_t version = 0;
    std::memcpy(&version, record, sizeof version);
    if (version < kNamespaceFromVersion) return;
    // Classes, modules and controls are arrays of pointers to records;
    // interfaces an array of the records themselves.
    Pointers(record, kNamespaceClasses, kNamespaceClassCount, name, "class",
             [&](const void *member) {
               walk_.classes.push_back(
                   {Qualified(name, DecodeText(member, layout::class_record::kName)), member});
             });
    Each(record, kNamespaceInterfaces, kNamespaceInterfaceCount, layout::interface_record::kSize,
         [&](const void *member) {
           walk_.interfaces.push_back(
               {Qualified(name, DecodeText(member, layout::interface_record::kName)), member});
         });
    std::vector<NamespaceMember> inner;
    Pointers(record, kNamespaceModules, kNamespaceModuleCount, name, "module",
             [&](const void *member) {
               inner.push_back({Qualified(name, DecodeText(member, kName)), member});
             });
    Pointers(record, kNamespaceControls, kNamespaceControlCount, name, "control",
             [&](const void *member) {
               walk_.controls.push_back(
                   {Qualified(name, DecodeText(member, layout::control_record::kName)), member});
             });
    for (const NamespaceMember &m : inner) {
      walk_.modules.push_back(m);
      if (depth + 1 > kMaxNamespaceDepth) {
        walk_.problems.push_back("module " + m.qualifiedName + " nests too deep to be read");
        continue;
      }
      Module(m.record, m.qualifiedName.empty() ? name + ".(no name)" : m.qualifiedName, depth + 1);
    }
  }

 private:
  // Each element of an array of `stride`-byte records; none when the
  // array is absent or its count past what a host trusts.
  template <typename Visit>
  void Each(const void *record, std::size_t arrayOffset, std::size_t countOffset,
            std::size_t stride, Visit visit) {
    const auto array = static_cast<Bytes>(PointerAt(record, arrayOffset));
    const std::uint64_t count = Word(record, countOffset);
    if (array == nullptr || count > kMaxDecodedElements) return;
    for (std::uint64_t i = 0; i < count; ++i) visit(array + i * stride);
  }

  // Each record an array of pointers points at; a null pointer is noted.
  template <typename Visit>
  void Pointers(const void *record, std::size_t arrayOffset, std::size_t countOffset,
                const std::string &name, const char *kind, Visit visit) {
    Each(record, arrayOffset, countOffset, sizeof(std::uint64_t), [&](const void *slot) {
      const void *member = PointerAt(slot, 0);
      if (member == nullptr) {
        walk_.problems.push_back("module " + name + " lists a null " + kind + " record");
      } else {
        visit(member);
      }
    });
  }

  NamespaceWalk walk_;
  std::vector<const void *> seen_;
};

}  // namespace

NamespaceWalk WalkNamespace(const void *moduleRecord, const std::string &name) {
  Walker walker;
  walker.Module(moduleRecord, name, 0);
  return walker.Take();
}

}  // namespace zrk::host

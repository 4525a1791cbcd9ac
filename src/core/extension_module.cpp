#include "core/extension_module.h"

#include <string_view>

#include "core/flags.h"
#include "core/hand_over_table.h"
#include "core/heap_text.h"
#include "core/plugin_state.h"
#include "core/submission.h"
#include "core/walkable_list.h"
#include "platform/platform.h"
#include "runtime/trace.h"
#include "runtime/zeroed_blocks.h"

namespace zrk {

namespace {

constexpr std::string_view kModuleNameSuffix = "ExtensionZRK";
// Console-safe: the module itself is not audited.
constexpr Flags kModuleFlags = kConsoleSafeFlag;
// Zero bytes after the last method record.
constexpr std::int64_t kMethodArrayTail = 16;

bool HasSetter(const MethodDefinition &m) { return m.setterFunction != nullptr; }
bool HasFunction(const MethodDefinition &m) { return m.function != nullptr; }

// The number of module methods: two for an accessor pair, none for a
// method without functions.  Zero as well, with `usable` false, when a
// method that needs its declaration has none.
Count CountModuleMethods(const ClassDefinition &extension, bool &usable) {
  Count n = 0;
  usable = true;
  for (Count i = 0; i < extension.methodCount; ++i) {
    const MethodDefinition &m = extension.methods[i];
    const Count entries = (HasSetter(m) ? 1 : 0) + (HasFunction(m) ? 1 : 0);
    if (entries != 0 && m.declaration == nullptr) usable = false;
    n += entries;
  }
  return n;
}

// Everything allocated for a module not yet handed over; whatever it
// still holds goes back when it goes out of scope.
class ModuleBlocks {
 public:
  ModuleBlocks() = default;
  ModuleBlocks(const ModuleBlocks &) = delete;
  ModuleBlocks &operator=(const ModuleBlocks &) = delete;
  ~ModuleBlocks() {
    for (Count i = 0; i < filled; ++i) FreeBlock(const_cast<char *>(methods[i].declaration));
    FreeBlock(methods);
    FreeBlock(module);
    FreeBlock(name);
  }
  // From now on the host owns them.
  void HandOver() {
    name = nullptr;
    module = nullptr;
    methods = nullptr;
    filled = 0;
  }

  char *name = nullptr;
  ModuleDefinition *module = nullptr;
  MethodDefinition *methods = nullptr;
  Count filled = 0;  // method records whose declaration is built
};

// Appends one module method; false when its declaration cannot be built.
bool AppendMethod(ModuleBlocks &blocks, const MethodDefinition &source, const char *className,
                  bool setterSide) {
  char *declaration = MakeExtendsDeclaration(source.declaration, className);
  if (declaration != nullptr && setterSide) {
    char *extends = declaration;
    declaration = MakeSetterDeclaration(extends);
    FreeBlock(extends);
  }
  if (declaration == nullptr) return false;
  blocks.methods[blocks.filled++] = MethodDefinition{
      .function = setterSide ? source.setterFunction : source.function,
      .setterFunction = nullptr,
      .declaration = declaration,
      .flags = source.flags | kExtendsMethodFlag,  // hand-over then keeps them as built
      .attributeCount = source.attributeCount,
      .attributes = source.attributes,  // shared, not copied
  };
  return true;
}

}  // namespace

void ConvertExtensionToModule(const ClassDefinition *extension) {
  // The checks have reported what is missing here; nothing absent is read.
  if (extension == nullptr || extension->methodCount == 0) return;
  // An absent method array, or one whose count the checks took as corrupt,
  // is not walked.
  if (!WalkableList(extension->methods, extension->methodCount)) return;
  if (extension->name == nullptr || PartName == nullptr) return;
  bool usable = false;
  const Count n = CountModuleMethods(*extension, usable);
  if (!usable) return;

  ModuleBlocks blocks;
  blocks.name = JoinText({extension->name, PartName, kModuleNameSuffix});
  if (blocks.name == nullptr) return;

  blocks.module = static_cast<ModuleDefinition *>(AllocateZeroedBlock(sizeof(ModuleDefinition)));
  if (blocks.module == nullptr) {
    DebugTrace("Warning: Failed to allocate memory for module definition.");
    return;
  }

  // At most two entries per method of a walkable list: no overflow here.
  blocks.methods = static_cast<MethodDefinition *>(AllocateZeroedBlock(
      static_cast<std::int64_t>(n * sizeof(MethodDefinition)) + kMethodArrayTail));
  if (blocks.methods == nullptr) {
    DebugTrace("Warning: Failed to allocate memory for method definitions.");
    return;
  }

  // Setter entry first, then the reading side, method by method.
  for (Count i = 0; i < extension->methodCount; ++i) {
    const MethodDefinition &source = extension->methods[i];
    if (HasSetter(source) && !AppendMethod(blocks, source, extension->name, true)) return;
    if (HasFunction(source) && !AppendMethod(blocks, source, extension->name, false)) return;
  }

  ModuleDefinition *module = blocks.module;
  module->version = SdkVersion;
  module->name = blocks.name;
  module->methods = blocks.methods;
  module->methodCount = n;
  module->properties = CatalogueHandOver.extensionModuleProperty;
  module->propertyCount = 1;
  module->flags = kModuleFlags;
  blocks.HandOver();

  platform::KeepForever(module);
  RegisterModuleChecked(module);
}

#if defined(ZRK_TEST_SEAMS)
void FreeExtensionModuleForTesting(ModuleDefinition *module) {
  if (module == nullptr) return;
  ModuleBlocks blocks;  // frees what it holds, as on a failed conversion
  blocks.name = const_cast<char *>(module->name);
  blocks.module = module;
  blocks.methods = module->methods;
  blocks.filled = module->methodCount;
}
#endif

}  // namespace zrk

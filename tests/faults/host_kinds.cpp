#include "faults/host_kinds.h"

#include <algorithm>
#include <cstdio>

#include "core/plugin_main.h"
#include "core/plugin_state.h"
#include "core/records.h"
#include "platform/alloc_faults.h"

namespace zrk::host {

void PrintTo(const StringValue &value, std::ostream *out) {
  char code[16] = "untagged";
  if (value.encoding.has_value()) (void)std::snprintf(code, sizeof code, "0x%08X", *value.encoding);
  *out << "\"" << value.bytes << "\" " << code;
}

}  // namespace zrk::host

namespace zrk::faults {

namespace {

constexpr double kSegmentedControlAfter = 2010.03;
constexpr double kDesktopControlsFrom = 2021.03;
constexpr double kModulesFrom = 2013.0;
constexpr double kModulesBefore = 3000.0;
constexpr double kStringsWithEncodingFrom = 2012.0;

struct ExtensionRow {
  const char *extended;
  const char *conversion;  // the class the conversion yields
};
constexpr ExtensionRow kSegmented = {"SegmentedControl", "NSSegmentedControlZRK"};
constexpr ExtensionRow kControl = {"Control", "NSControlZRK"};
constexpr ExtensionRow kDesktopControl = {"DesktopControl", "NSControlZRK"};
constexpr ExtensionRow kDesktopSegmented = {"DesktopSegmentedButton", "NSSegmentedControlZRK"};

constexpr const char *kClasses[] = {"NSControlZRK", "NSPathControlZRK", "NSPathComponentCellZRK",
                                    "NSSegmentedControlZRK"};

std::string Text(const host::DecodedText &text) { return text.value_or("(null)"); }

std::string Hex(std::uint32_t value) {
  char text[16];
  (void)std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

const char *AccessorName(host::AccessorKind kind) {
  switch (kind) {
    case host::AccessorKind::None:
      return "none";
    case host::AccessorKind::Function:
      return "fn";
    case host::AccessorKind::Standard:
      return "std";
  }
  return "?";
}

std::string Methods(const host::DecodedList<host::DecodedMethod> &list) {
  std::string text = " [" + std::to_string(list.count) + (list.present ? "" : " absent");
  for (const host::DecodedMethod &m : list.items) {
    text += "; " + Text(m.declaration) + " " + Hex(m.flags) + (m.hasFunction ? " fn" : "") +
            (m.hasSetter ? " setter" : "") + " a" + std::to_string(m.attributes.count);
  }
  return text + "]";
}

std::string Properties(const host::DecodedList<host::DecodedProperty> &list) {
  std::string text = " [" + std::to_string(list.count) + (list.present ? "" : " absent");
  for (const host::DecodedProperty &p : list.items) {
    text += "; " + Text(p.name) + " as " + Text(p.type) + " " + Hex(p.flags) + " " +
            AccessorName(p.getter) + "/" + AccessorName(p.setter) + " a" +
            std::to_string(p.attributes.count);
  }
  return text + "]";
}

template <typename T>
std::string Declarations(const host::DecodedList<T> &list) {
  std::string text = " [" + std::to_string(list.count);
  for (const T &item : list.items) text += "; " + Text(item.declaration);
  return text + "]";
}

// A list the record's version lacks.
template <typename T>
std::string Declarations(const std::optional<host::DecodedList<T>> &list) {
  return list ? Declarations(*list) : " absent";
}

}  // namespace

bool HostKind::Lacks(const std::string &entry) const {
  return std::find(missing.begin(), missing.end(), entry) != missing.end();
}

host::Scenario ScenarioOf(const HostKind &kind) {
  host::Scenario scenario;
  scenario.hostVersion = kind.version;
  scenario.missing = kind.missing;
  scenario.refusedClasses = kind.refused;
  scenario.environment = {
      {"ZRKDEBUG", kind.debug ? std::optional<std::string>("1") : std::nullopt}};
  return scenario;
}

double LearntVersion(const HostKind &kind) {
  if (kind.Lacks("REALGetRBVersion")) return 0.0;
  return kind.version.value_or(0.0);
}

std::int32_t ExpectedSdkVersion(const HostKind &kind) {
  const double v = LearntVersion(kind);
  if (v >= 2013.04) return 13;
  if (v >= 2013.03) return 12;
  if (v >= 2013.0) return 11;
  if (v >= 2012.0) return 10;
  return 9;
}

std::vector<ExpectedRecord> ExpectedRegistrations(const HostKind &kind) {
  std::vector<ExpectedRecord> records;
  if (!kind.Lacks("PluginRegisterClass")) {
    for (const char *name : kClasses) records.push_back({host::RecordKind::Class, name, ""});
  }
  const double v = LearntVersion(kind);
  std::vector<ExtensionRow> extensions;
  if (v > kSegmentedControlAfter) extensions.push_back(kSegmented);
  extensions.push_back(kControl);
  if (v >= kDesktopControlsFrom) {
    extensions.push_back(kDesktopControl);
    extensions.push_back(kDesktopSegmented);
  }
  const bool asModules = v >= kModulesFrom && v < kModulesBefore;
  for (const ExtensionRow &row : extensions) {
    if (asModules && !kind.Lacks("PluginRegisterModule")) {
      records.push_back({host::RecordKind::Module,
                         std::string(row.extended) + "NSControlExtensionZRK",
                         std::string(row.conversion) + "(extends ref as " + row.extended + ") as " +
                             row.conversion});
    } else if (!asModules && !kind.Lacks("PluginRegisterClassExtension")) {
      records.push_back({host::RecordKind::ClassExtension, row.extended, ""});
    }
  }
  return records;
}

std::vector<std::string> ExpectedStartupLines(const HostKind &kind) {
  if (!kind.debug) return {};
  char line[128];
  (void)std::snprintf(line, sizeof line,
                      "Loading NSControl in Xojo %.2f and plugin SDK version %d...",
                      LearntVersion(kind), static_cast<int>(ExpectedSdkVersion(kind)));
  return {line};
}

bool ConstructorsRaise(const std::string &className) {
  return className == "NSControlZRK" || className == "NSPathControlZRK" ||
         className == "NSSegmentedControlZRK";
}

std::optional<ExpectedRaise> ExpectedConstructorRaise(const HostKind &kind) {
  const auto refused = [&](const char *name) {
    return std::find(kind.refused.begin(), kind.refused.end(), name) != kind.refused.end();
  };
  if (kind.Lacks("PluginNewInstance") || kind.Lacks("RuntimeRaiseException")) return std::nullopt;
  ExpectedRaise raise;
  if (!refused("PlatformNotSupportedException")) {
    raise.className = "PlatformNotSupportedException";
  } else if (!refused("RuntimeException")) {
    raise.className = "RuntimeException";
  } else {
    return std::nullopt;
  }

  // The message is built as UTF-8: in one call on newer hosts, as a
  // string tagged afterwards on older ones.
  std::optional<host::StringValue> message;
  const std::string text = "NSView class is Mac only.";
  if (LearntVersion(kind) >= kStringsWithEncodingFrom) {
    if (!kind.Lacks("REALBuildStringWithEncoding")) message = {text, host::encoding::kUTF8};
  } else if (!kind.Lacks("REALBuildString")) {
    message = host::StringValue{text, std::nullopt};
    if (!kind.Lacks("REALSetStringEncoding")) message->encoding = host::encoding::kUTF8;
  }
  if (!kind.Lacks("REALSetPropValueString")) {
    raise.message = message;
    raise.messageNil = !message.has_value();
  }
  if (!kind.Lacks("REALSetPropValueInteger")) raise.errorNumber = 0;
  return raise;
}

void StartUp(const HostKind &kind, std::uint64_t failAllocation) {
  ResetPluginStateForTesting();
  host::Reset(ScenarioOf(kind));
  platform::FailAllocationAfter(failAllocation);
  host::RunPluginMain(&REALPluginMain);
}

std::string Describe(const host::Registration &registration) {
  std::string text = host::RecordKindName(registration.kind);
  if (registration.kind == host::RecordKind::Module) {
    const host::DecodedModule &m = registration.decodedModule;
    const auto &handed = *static_cast<const ModuleDefinition *>(registration.record);
    return text + " " + Text(m.name) + " v" + std::to_string(m.version) + " " + Hex(handed.flags) +
           " methods" + Methods(m.methods) + " properties" + Properties(m.properties) +
           " constants" + Declarations(m.constants) + " delegates" + Declarations(m.delegates) +
           (m.NamespaceEmpty() ? "" : " namespace-not-empty");
  }
  const host::DecodedClass &c = registration.decodedClass;
  return text + " " + Text(c.name) + " : " + Text(c.superName) + " v" + std::to_string(c.version) +
         " " + Hex(c.flags) + " data " + std::to_string(c.dataSize) +
         (c.hasConstructor ? " constructor" : "") + " methods" + Methods(c.methods) +
         " properties" + Properties(c.properties) + " events" + Declarations(c.events) +
         " constants" + Declarations(c.constants) + " shared-properties" +
         Properties(c.sharedProperties) + " shared-methods" + Methods(c.sharedMethods) +
         " delegates" + Declarations(c.delegates);
}

std::vector<std::string> DescribeAll(const std::vector<host::Registration> &registrations) {
  std::vector<std::string> described;
  described.reserve(registrations.size());
  for (const host::Registration &r : registrations) described.push_back(Describe(r));
  return described;
}

std::string WithoutPointer(const std::string &line) {
  const std::size_t blank = line.rfind(' ');
  if (blank == std::string::npos) return line;
  const std::string last = line.substr(blank + 1);
  const bool hex =
      last.size() >= 8 && last.find_first_not_of("0123456789abcdefABCDEFx") == std::string::npos;
  if (last == "(nil)" || hex) return line.substr(0, blank) + " <pointer>";
  return line;
}

std::string Lines(const std::vector<std::string> &lines) {
  std::string joined;
  for (const std::string &line : lines) joined += "\n  " + line;
  return joined;
}

}  // namespace zrk::faults

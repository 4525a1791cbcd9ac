#include "host/lib/reports/host_report.h"

#include <sstream>

#include "host/lib/controls/control_report.h"
#include "host/lib/database/database_report.h"
#include "host/lib/platform/debug_channel.h"
#include "host/lib/records/offered_records.h"
#include "host/lib/reports/entries_asked.h"
#include "host/lib/reports/interface_report.h"
#include "host/lib/reports/record_attributes.h"
#include "host/lib/reports/type_records_report.h"
#include "host/lib/text/hex.h"
#include "host/lib/text/listed_once.h"
#include "host/lib/text/number_format.h"

namespace zrk::host {

Inspection Inspect(PluginMain main, const Scenario &scenario, const std::string &library) {
  Reset(scenario);
  RunPluginMain(main);
  Inspection inspection;
  inspection.library = library;
  inspection.scenario = scenario;
  inspection.queries = ResolverQueries();
  inspection.sdkVersions = AnnouncedSdkVersions();
  inspection.registrations = Registrations();
  inspection.offered = OfferedRegistrations(inspection.registrations, scenario.application);
  inspection.databaseRecords = DatabaseRecords();
  inspection.interfaces = ReceivedInterfaces();
  inspection.globalMethods = ReceivedGlobalMethods();
  inspection.channel = DebugMessages();
  inspection.faults = Faults();
  inspection.liveHandles = LiveHandleCount();
  return inspection;
}

namespace {

using Json = nlohmann::ordered_json;

// A text the record may lack: "(none)" where it does.
std::string TextOrNone(const DecodedText &text) { return text.has_value() ? *text : "(none)"; }

// ---- for a person ----

class TextReport {
 public:
  std::string Take() { return out_.str(); }

  void Line(const std::string &text) { out_ << text << '\n'; }

  template <typename T>
  bool ListUnread(const char *label, const DecodedList<T> &list) {
    if (list.count == 0 && !list.present) return false;
    if (list.count > 0 && !list.present) {
      Line("  " + std::string(label) + ": " + std::to_string(list.count) + " listed, no array");
      return true;
    }
    if (list.count > kMaxDecodedElements) {
      Line("  " + std::string(label) + ": " + std::to_string(list.count) + " listed, not read");
      return true;
    }
    return false;
  }

  void Methods(const char *label, const DecodedList<DecodedMethod> &list) {
    if (ListUnread(label, list)) return;
    for (const DecodedMethod &m : list.items) {
      std::string notes = "flags " + Hex(m.flags);
      if (m.hasSetter) notes += ", accessor pair";
      if (!m.hasFunction) notes += ", no function";
      Line("  " + std::string(label) + " " + TextOrNone(m.declaration) + "  (" + notes + ")" +
           AttributesText(m.attributes));
    }
  }

  void Properties(const char *label, const DecodedList<DecodedProperty> &list) {
    if (ListUnread(label, list)) return;
    for (const DecodedProperty &p : list.items) {
      std::string notes = "flags " + Hex(p.flags);
      if (p.getter == AccessorKind::Standard || p.setter == AccessorKind::Standard) {
        notes += ", standard accessor at offset " + std::to_string(p.offset);
      }
      if (p.getter == AccessorKind::None) notes += ", no getter";
      if (p.setter == AccessorKind::None) notes += ", read-only";
      if (p.enums.count > 0) notes += ", " + std::to_string(p.enums.count) + " enumeration values";
      Line("  " + std::string(label) + " " + TextOrNone(p.name) + " As " + TextOrNone(p.type) +
           "  (" + notes + ")" + AttributesText(p.attributes));
    }
  }

  void Events(const char *label, const DecodedList<DecodedEvent> &list) {
    if (ListUnread(label, list)) return;
    for (const DecodedEvent &e : list.items) {
      Line("  " + std::string(label) + " " + TextOrNone(e.declaration) +
           AttributesText(e.attributes));
    }
  }

  void Constants(const DecodedList<DecodedConstant> &list) {
    if (ListUnread("Const", list)) return;
    for (const DecodedConstant &c : list.items) {
      Line("  Const " + TextOrNone(c.declaration) + AttributesText(c.attributes));
    }
  }

  void Class(RecordKind kind, const DecodedClass &c, const DecodedControl *control = nullptr) {
    if (control != nullptr) {
      Line(ControlHeadLine(*control, c.name, c.superName) + AttributesText(c.attributes));
      Line(ControlBehaviourLine(*control));
    } else {
      std::string head = kind == RecordKind::Class ? "Class " : "Class extension ";
      head += TextOrNone(c.name);
      if (c.superName.has_value()) head += " Inherits " + *c.superName;
      head += "  (version " + std::to_string(c.version) + ", flags " + Hex(c.flags);
      if (c.dataSize != 0) head += ", data size " + std::to_string(c.dataSize);
      if (c.hasConstructor) head += ", constructor";
      Line(head + ")" + AttributesText(c.attributes));
    }
    ListUnread("Attributes", c.attributes);
    if (c.interfaces) Line("  Implements " + *c.interfaces);
    Constants(c.constants);
    Properties("Property", c.properties);
    Methods("Method", c.methods);
    Events("Event", c.events);
    if (c.delegates) Events("Delegate", *c.delegates);
    Properties("Shared Property", c.sharedProperties);
    Methods("Shared Method", c.sharedMethods);
    if (c.eventInstances.count > 0) {
      Line("  Event instances: " + std::to_string(c.eventInstances.count));
    }
    if (c.enums) Enums(*c.enums);
  }

  void Enums(const DecodedList<DecodedEnum> &list) {
    if (ListUnread("Enumerations", list)) return;
    for (const DecodedEnum &e : list.items) {
      for (const std::string &line : EnumLines(e)) Line(line);
    }
  }

  void Structures(const ReceivedMembers &members, const DecodedModule &m) {
    if (ListUnread("Structures", m.structures)) return;
    for (const DecodedStructure &s : m.structures.items) {
      for (const std::string &line : StructureLines(members, m.name.value_or(""), s)) Line(line);
    }
  }

  // A list the host counts and never walks, shown when it lists any.
  void Counted(const char *label, const DecodedList<Opaque> &list) {
    if (list.count > 0) Line("  " + std::string(label) + ": " + std::to_string(list.count));
  }

  // Only what the record's version has: no flags before version 14.
  void Module(const ReceivedMembers &members, const DecodedModule &m) {
    std::string head = "Module " + TextOrNone(m.name) + "  (version " + std::to_string(m.version);
    if (m.flags) head += ", flags " + Hex(*m.flags);
    Line(head + ")" + AttributesText(m.attributes));
    ListUnread("Attributes", m.attributes);
    Constants(m.constants);
    Properties("Property", m.properties);
    Methods("Method", m.methods);
    if (m.delegates) Events("Delegate", *m.delegates);
    Structures(members, m);
    Enums(m.enums);
    if (m.namespaceMembers) {
      Counted("Namespace classes", m.namespaceMembers->classes);
      Counted("Namespace interfaces", m.namespaceMembers->interfaces);
      Counted("Namespace modules", m.namespaceMembers->modules);
      Counted("Namespace controls", m.namespaceMembers->controls);
    }
    if (m.mobileControls) Counted("Mobile controls", *m.mobileControls);
  }

 private:
  std::ostringstream out_;
};

std::string Plural(std::size_t n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// ---- for tools ----

Json Text(const DecodedText &text) { return text.has_value() ? Json(*text) : Json(nullptr); }

const char *AccessorName(AccessorKind kind) {
  switch (kind) {
    case AccessorKind::None:
      return "none";
    case AccessorKind::Function:
      return "function";
    case AccessorKind::Standard:
      return "standard";
  }
  return "none";
}

template <typename T, typename Each>
Json List(const DecodedList<T> &list, Each each) {
  Json items = Json::array();
  for (const T &item : list.items) items.push_back(each(item));
  return items;
}

Json Method(const DecodedMethod &m) {
  return Json{{"declaration", Text(m.declaration)},
              {"flags", m.flags},
              {"function", m.hasFunction},
              {"setterFunction", m.hasSetter},
              {"attributes", AttributesJson(m.attributes)}};
}

Json Property(const DecodedProperty &p) {
  return Json{{"name", Text(p.name)},
              {"type", Text(p.type)},
              {"group", Text(p.group)},
              {"flags", p.flags},
              {"getter", AccessorName(p.getter)},
              {"setter", AccessorName(p.setter)},
              {"offset", p.offset},
              {"editor", p.hasEditor},
              {"enumCount", p.enums.count},
              {"attributes", AttributesJson(p.attributes)}};
}

Json Event(const DecodedEvent &e) {
  return Json{{"declaration", Text(e.declaration)},
              {"flags", e.flags},
              {"attributes", AttributesJson(e.attributes)}};
}

Json Constant(const DecodedConstant &c) {
  return Json{{"declaration", Text(c.declaration)}, {"attributes", AttributesJson(c.attributes)}};
}

template <typename T>
Json Count(const DecodedList<T> &list) {
  return list.count;
}

// Fields the record's version lacks are left out and named in "absent".
void NameAbsent(Json &out, std::initializer_list<std::pair<const char *, bool>> fields) {
  Json absent = Json::array();
  for (const auto &[name, present] : fields) {
    if (!present) absent.push_back(name);
  }
  if (!absent.empty()) out["absent"] = absent;
}

Json Structures(const ReceivedMembers &members, const DecodedModule &m) {
  return List(m.structures, [&](const DecodedStructure &s) {
    return StructureJson(members, m.name.value_or(""), s);
  });
}

Json Enums(const DecodedList<DecodedEnum> &list) { return List(list, EnumJson); }

Json ClassJson(RecordKind kind, const DecodedClass &c) {
  Json out{
      {"kind", RecordKindName(kind)},
      {"name", Text(c.name)},
      {"superName", Text(c.superName)},
      {"version", c.version},
      {"flags", c.flags},
      {"dataSize", c.dataSize},
      {"constructor", c.hasConstructor},
      {"attributes", AttributesJson(c.attributes)},
      {"constants", List(c.constants, Constant)},
      {"properties", List(c.properties, Property)},
      {"methods", List(c.methods, Method)},
      {"events", List(c.events, Event)},
  };
  if (c.delegates) out["delegates"] = List(*c.delegates, Event);
  if (c.interfaces) out["interfaces"] = InterfaceNames(*c.interfaces);
  out["sharedProperties"] = List(c.sharedProperties, Property);
  out["sharedMethods"] = List(c.sharedMethods, Method);
  if (c.enums) out["enums"] = Enums(*c.enums);
  Json counts{
      {"attributes", Count(c.attributes)}, {"constants", Count(c.constants)},
      {"properties", Count(c.properties)}, {"methods", Count(c.methods)},
      {"events", Count(c.events)},         {"eventInstances", Count(c.eventInstances)},
  };
  if (c.delegates) counts["delegates"] = Count(*c.delegates);
  counts["sharedProperties"] = Count(c.sharedProperties);
  counts["sharedMethods"] = Count(c.sharedMethods);
  if (c.enums) counts["enums"] = Count(*c.enums);
  out["counts"] = counts;
  NameAbsent(out, {{"delegates", c.delegates.has_value()}, {"enums", c.enums.has_value()}});
  return out;
}

Json ModuleJson(const ReceivedMembers &members, const DecodedModule &m) {
  Json out{
      {"kind", RecordKindName(RecordKind::Module)},
      {"name", Text(m.name)},
      {"version", m.version},
  };
  if (m.flags) out["flags"] = *m.flags;
  out["attributes"] = AttributesJson(m.attributes);
  out["constants"] = List(m.constants, Constant);
  out["properties"] = List(m.properties, Property);
  out["methods"] = List(m.methods, Method);
  if (m.delegates) out["delegates"] = List(*m.delegates, Event);
  out["structures"] = Structures(members, m);
  out["enums"] = Enums(m.enums);
  Json counts{
      {"attributes", Count(m.attributes)}, {"constants", Count(m.constants)},
      {"properties", Count(m.properties)}, {"methods", Count(m.methods)},
      {"structures", Count(m.structures)}, {"enums", Count(m.enums)},
  };
  if (m.delegates) counts["delegates"] = Count(*m.delegates);
  if (const auto &n = m.namespaceMembers) {
    counts["namespaceClasses"] = Count(n->classes);
    counts["namespaceInterfaces"] = Count(n->interfaces);
    counts["namespaceModules"] = Count(n->modules);
    counts["namespaceControls"] = Count(n->controls);
  }
  if (m.mobileControls) counts["mobileControls"] = Count(*m.mobileControls);
  out["counts"] = counts;
  NameAbsent(out, {{"flags", m.flags.has_value()},
                   {"delegates", m.delegates.has_value()},
                   {"namespace", m.namespaceMembers.has_value()},
                   {"mobileControls", m.mobileControls.has_value()}});
  return out;
}

}  // namespace

std::string InspectionText(const Inspection &inspection) {
  TextReport report;
  std::size_t counts[3] = {};
  for (const Registration &r : inspection.offered) ++counts[static_cast<int>(r.kind)];

  // What the plug-in saw: a host that withholds the entry tells no version.
  const auto &missing = inspection.scenario.missing;
  const bool withheld =
      std::find(missing.begin(), missing.end(), "REALGetRBVersion") != missing.end();
  const auto &version = inspection.scenario.hostVersion;
  std::string host = version.has_value() && !withheld ? "Xojo " + FormatFixed(*version, 2) + " host"
                                                      : "host without REALGetRBVersion";
  std::string sdk = "no SDK version announced";
  if (!inspection.sdkVersions.empty()) {
    sdk = "plug-in SDK version " + std::to_string(inspection.sdkVersions.back());
  }
  report.Line(inspection.library + " in a " + host + ": " + sdk + "; " +
              Plural(counts[0], "class", "classes") + ", " +
              Plural(counts[1], "class extension", "class extensions") + ", " +
              Plural(counts[2], "module", "modules"));

  const EntriesAsked asked = GroupEntriesAsked(inspection.queries);
  if (!asked.neutral.Empty()) {
    report.Line("Answered with a neutral value: " + asked.neutral.Joined(", "));
  }
  ListedOnce unanswered;
  for (const std::string &name : asked.missing.Names()) {
    // A name outside the host's lists is told apart from one withheld.
    unanswered.Add(name + (IsHostEntryName(name) ? "" : " (no such entry)"));
  }
  if (!unanswered.Empty()) report.Line("Asked for and not given: " + unanswered.Joined(", "));

  const ReceivedMembers members =
      ReadReceivedMembers(inspection.registrations, {}, inspection.scenario.application);
  for (const Registration &r : inspection.offered) {
    report.Line("");
    if (r.kind == RecordKind::Module) {
      report.Module(members, r.decodedModule);
    } else {
      report.Class(r.kind, r.decodedClass, r.decodedControl ? &*r.decodedControl : nullptr);
    }
  }
  if (!inspection.databaseRecords.empty()) report.Line("");
  for (const DatabaseRecord &r : inspection.databaseRecords) report.Line(DatabaseRecordLine(r));
  for (const std::string &line : InterfaceReportLines(inspection)) report.Line(line);

  report.Line("");
  report.Line("Debug channel: " + Plural(inspection.channel.size(), "message", "messages"));
  for (const std::string &message : inspection.channel) report.Line("  " + message);

  if (inspection.liveHandles != 0 || !inspection.faults.empty()) {
    report.Line("");
    report.Line("Handles still held by the plug-in: " + std::to_string(inspection.liveHandles));
    for (const std::string &fault : inspection.faults) report.Line("Misuse: " + fault);
  }
  return report.Take();
}

namespace {

Json EntriesJson(const EntriesAsked &asked) {
  return Json{{"answered", asked.answered.Names()},
              {"neutral", asked.neutral.Names()},
              {"missing", asked.missing.Names()}};
}

}  // namespace

nlohmann::ordered_json InspectionJson(const Inspection &inspection) {
  const auto &version = inspection.scenario.hostVersion;
  Json queries = Json::array();
  for (const ResolverQuery &q : inspection.queries) {
    queries.push_back(Json{{"name", q.name}, {"answered", q.answered}});
  }
  Json registrations = Json::array();
  const ReceivedMembers members =
      ReadReceivedMembers(inspection.registrations, {}, inspection.scenario.application);
  for (const Registration &r : inspection.offered) {
    registrations.push_back(r.kind == RecordKind::Module ? ModuleJson(members, r.decodedModule)
                                                         : ClassJson(r.kind, r.decodedClass));
    if (r.decodedControl) AddControlJson(registrations.back(), *r.decodedControl);
  }
  Json out{
      {"library", inspection.library},
      {"host",
       {{"version", version.has_value() ? Json(*version) : Json(nullptr)},
        {"missing", inspection.scenario.missing}}},
      {"sdkVersions", inspection.sdkVersions},
      {"resolver", queries},
      {"entries", EntriesJson(GroupEntriesAsked(inspection.queries))},
      {"registrations", registrations},
  };
  AddInterfaceJson(out, inspection);
  out["channel"] = inspection.channel;
  out["liveHandles"] = inspection.liveHandles;
  out["faults"] = inspection.faults;
  // Only a database plug-in's report has them.
  if (!inspection.databaseRecords.empty()) {
    Json databases = Json::array();
    for (const DatabaseRecord &r : inspection.databaseRecords) {
      databases.push_back(DatabaseRecordJson(r));
    }
    out["databaseRecords"] = databases;
  }
  return out;
}

}  // namespace zrk::host

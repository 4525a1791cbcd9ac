#include "host/lib/reports/interface_report.h"

#include "host/lib/records/interface_check.h"
#include "host/lib/text/hex.h"

namespace zrk::host {

namespace {

using Json = nlohmann::ordered_json;

std::string TextOrNone(const DecodedText &text) { return text.value_or("(none)"); }
Json Text(const DecodedText &text) { return text ? Json(*text) : Json(nullptr); }

Json AttributesJson(const DecodedList<DecodedAttribute> &list) {
  Json out = Json::array();
  for (const DecodedAttribute &a : list.items) {
    out.push_back(Json{{"name", Text(a.name)}, {"value", Text(a.value)}});
  }
  return out;
}

Json MethodJson(const DecodedMethod &m) {
  return Json{{"declaration", Text(m.declaration)},
              {"flags", m.flags},
              {"function", m.hasFunction},
              {"setterFunction", m.hasSetter},
              {"attributes", AttributesJson(m.attributes)}};
}

// The methods of a list, or why they were not read.
void MethodLines(std::vector<std::string> &lines, const DecodedList<DecodedMethod> &list) {
  if (list.count > 0 && !list.present) {
    lines.push_back("  Methods: " + std::to_string(list.count) + " listed, no array");
  } else if (list.count > kMaxDecodedElements) {
    lines.push_back("  Methods: " + std::to_string(list.count) + " listed, not read");
  }
  for (const DecodedMethod &m : list.items)
    lines.push_back("  Method " + TextOrNone(m.declaration));
}

}  // namespace

std::vector<std::string> InterfaceReportLines(const Inspection &inspection) {
  std::vector<std::string> lines;
  for (const ReceivedInterface &i : inspection.interfaces) {
    lines.emplace_back();
    lines.push_back("Interface " + TextOrNone(i.decoded.name) + "  (version " +
                    std::to_string(i.decoded.version) + ")");
    MethodLines(lines, i.decoded.methods);
  }
  if (!inspection.globalMethods.empty()) {
    lines.emplace_back();
    lines.emplace_back("Global methods");
    for (const ReceivedGlobalMethod &g : inspection.globalMethods) {
      std::string notes = "flags " + Hex(g.decoded.flags);
      if (!g.decoded.hasFunction) notes += ", no function";
      lines.push_back("  Method " + TextOrNone(g.decoded.declaration) + "  (" + notes + ")");
    }
  }
  const std::vector<std::string> findings =
      InterfaceFindings(inspection.registrations, inspection.interfaces);
  if (!findings.empty()) {
    lines.emplace_back();
    for (const std::string &f : findings) lines.push_back("Interface check: " + f);
  }
  return lines;
}

void AddInterfaceJson(Json &out, const Inspection &inspection) {
  if (!inspection.interfaces.empty()) {
    Json list = Json::array();
    for (const ReceivedInterface &i : inspection.interfaces) {
      Json methods = Json::array();
      for (const DecodedMethod &m : i.decoded.methods.items) methods.push_back(MethodJson(m));
      Json entry{{"name", Text(i.decoded.name)},
                 {"version", i.decoded.version},
                 {"methods", methods},
                 {"counts", {{"methods", i.decoded.methods.count}}}};
      if (i.decoded.attributes) {
        entry["attributes"] = AttributesJson(*i.decoded.attributes);
      } else {
        entry["absent"] = Json::array({"attributes"});
      }
      list.push_back(entry);
    }
    out["interfaces"] = list;
  }
  if (!inspection.globalMethods.empty()) {
    Json list = Json::array();
    for (const ReceivedGlobalMethod &g : inspection.globalMethods) {
      list.push_back(MethodJson(g.decoded));
    }
    out["globalMethods"] = list;
  }
  const std::vector<std::string> findings =
      InterfaceFindings(inspection.registrations, inspection.interfaces);
  if (!findings.empty()) out["interfaceFindings"] = findings;
}

}  // namespace zrk::host

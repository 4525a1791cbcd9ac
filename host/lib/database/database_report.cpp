#include "host/lib/database/database_report.h"

#include "host/lib/text/hex.h"

namespace zrk::host {

namespace {

std::string Joined(const std::vector<std::string> &names) {
  std::string out;
  for (const std::string &name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

std::string DatabaseRecordLine(const DatabaseRecord &record) {
  std::string line = std::string("Database ") + DatabaseRecordKindName(record.kind) + ", version " +
                     std::to_string(record.version);
  if (record.kind == DatabaseRecordKind::Engine) {
    line += ", flags1 " + Hex(record.flags1);
  }
  line +=
      ": " + (record.callbacks.empty() ? std::string("no callbacks") : Joined(record.callbacks));
  return line;
}

nlohmann::ordered_json DatabaseRecordJson(const DatabaseRecord &record) {
  nlohmann::ordered_json out{
      {"kind", DatabaseRecordKindName(record.kind)},
      {"version", record.version},
  };
  if (record.kind == DatabaseRecordKind::Engine) out["flags1"] = record.flags1;
  out["callbacks"] = record.callbacks;
  out["nullCallbacks"] = record.nullCallbacks;
  return out;
}

}  // namespace zrk::host

#include "host/lib/controls/control_report.h"

#include "host/lib/text/hex.h"

namespace zrk::host {

namespace {

std::string Joined(const std::vector<std::string> &names) {
  std::string out;
  for (const std::string &name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

std::string ControlHeadLine(const DecodedControl &control, const DecodedText &name,
                            const DecodedText &superName) {
  std::string head = control.mobile ? "Mobile control " : "Control ";
  head += name.value_or("(none)");
  if (superName) head += " Inherits " + *superName;
  head += "  (version " + std::to_string(control.version) + ", flags " + Hex(control.flags);
  if (control.dataSize != 0) head += ", data size " + std::to_string(control.dataSize);
  head += ", default size " + std::to_string(control.defaultWidth) + " x " +
          std::to_string(control.defaultHeight) + ")";
  return head;
}

std::string ControlBehaviourLine(const DecodedControl &control) {
  if (!control.hasBehaviour) return "  Behaviour: no behaviour record";
  const std::vector<std::string> set = control.CallbacksSet();
  return "  Behaviour: " + (set.empty() ? std::string("none") : Joined(set));
}

void AddControlJson(nlohmann::ordered_json &out, const DecodedControl &control) {
  out["kind"] = control.mobile ? "mobile control" : "control";
  out["controlFlags"] = control.flags;
  out["defaultWidth"] = control.defaultWidth;
  out["defaultHeight"] = control.defaultHeight;
  out["toolbarPictures"] = {control.toolbarPicture, control.toolbarDownPicture};
  out["interfaces"] = control.interfaces ? nlohmann::ordered_json(*control.interfaces)
                                         : nlohmann::ordered_json(nullptr);
  out["behaviour"] = control.hasBehaviour ? nlohmann::ordered_json(control.CallbacksSet())
                                          : nlohmann::ordered_json(nullptr);
}

}  // namespace zrk::host

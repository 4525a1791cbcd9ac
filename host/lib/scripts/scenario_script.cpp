#include "host/lib/scripts/scenario_script.h"

#include "host/lib/scripts/script_commands.h"
#include "host/lib/scripts/script_line_reader.h"

namespace zrk::host {

namespace {

// The command a line holds, with the rest of it read into the action.
void ParseLine(LineReader &reader, Action &action) {
  const ScriptCommand *command = &CommandOf(ActionKind::Comment);
  if (!action.text.empty() && action.text.front() != '#') {
    const std::string keyword = reader.Word("an action");
    if (reader.Failed()) return;
    command = CommandNamed(keyword);
    if (command == nullptr) {
      reader.Fail("unknown action \"" + keyword + "\"");
      return;
    }
  }
  action.kind = command->kind;
  command->parse(reader, action);
  if (!reader.Failed() && !reader.AtEnd()) {
    reader.Fail("unexpected \"" + std::string(reader.Rest()) + "\" at the end of the line");
  }
}

}  // namespace

ScriptParse ParseScenarioScript(std::string_view script) {
  ScriptParse out;
  int number = 0;
  while (!script.empty()) {
    const std::size_t end = script.find('\n');
    Action action;
    action.line = ++number;
    action.text = std::string(TrimBlanks(script.substr(0, end)));
    script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
    LineReader reader(action.text);
    ParseLine(reader, action);
    if (reader.Failed()) {
      out.actions.clear();
      out.error = "line " + std::to_string(number) + ": " + reader.Error();
      return out;
    }
    out.actions.push_back(std::move(action));
  }
  return out;
}

}  // namespace zrk::host

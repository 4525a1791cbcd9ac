#include "host/lib/scripts/scenario_script.h"

#include "host/lib/scripts/script_commands.h"
#include "host/lib/scripts/script_line_reader.h"

namespace zrk::host {

namespace {

// The command a line holds, with the rest of it read into the action.
Result<void> ParseLine(LineReader &reader, Action &action) {
  const ScriptCommand *command = &CommandOf(ActionKind::Comment);
  if (!action.text.empty() && action.text.front() != '#') {
    const std::string keyword = reader.Word("an action");
    if (reader.Failed()) return reader.Outcome();
    command = CommandNamed(keyword);
    if (command == nullptr) return Failure("unknown action \"" + keyword + "\"");
  }
  action.kind = command->kind;
  command->parse(reader, action);
  if (!reader.Failed() && !reader.AtEnd()) {
    reader.Fail("unexpected \"" + std::string(reader.Rest()) + "\" at the end of the line");
  }
  return reader.Outcome();
}

}  // namespace

Result<std::vector<Action>> ParseScenarioScript(std::string_view script) {
  std::vector<Action> actions;
  int number = 0;
  while (!script.empty()) {
    const std::size_t end = script.find('\n');
    Action action;
    action.line = ++number;
    action.text = std::string(TrimBlanks(script.substr(0, end)));
    script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
    LineReader reader(action.text);
    if (const Result<void> parsed = ParseLine(reader, action); !parsed) {
      return Failure("line " + std::to_string(number) + ": " + parsed.Error());
    }
    actions.push_back(std::move(action));
  }
  return actions;
}

}  // namespace zrk::host

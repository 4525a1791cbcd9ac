// The commands of a scenario script, one row each (script_commands.cpp):
// the keyword that opens the line, the grammar a person reads, how the
// rest of the line is parsed and how the runner carries it out.  The
// parser's dispatch, the runner's and every copy of the grammar (the
// header of scenario_script.h, the README, `plugin-host run --help`)
// come from the rows.
//
// A new command: a kind in ActionKind, a row in the kind's place, its
// parse and perform functions beside the table.  The table is checked
// against the kinds when it compiles.
#pragma once

#include <string>
#include <string_view>

#include "host/lib/scripts/scenario_script.h"

namespace zrk::host {

class LineReader;
class ScriptRunner;

struct ScriptCommand {
  ActionKind kind = ActionKind::Comment;
  bool needsLoad = false;    // only once a "load" line has run
  const char *keyword = "";  // the line's first word; "#" opens a comment
  // Reads the rest of the line after the keyword into the action; the
  // caller refuses whatever it leaves unread.
  void (*parse)(LineReader &line, Action &action) = nullptr;
  bool (*perform)(ScriptRunner &run, const Action &action) = nullptr;
  // One form a line: "EXAMPLE\tWHAT IT DOES"; a line that opens with a
  // tab goes on explaining the form above it.
  const char *grammar = "";
};

const ScriptCommand &CommandOf(ActionKind kind);
// In any letter case; null for a word that opens no command.
const ScriptCommand *CommandNamed(std::string_view keyword);

// Every row's grammar, one form a line, each line after `indent`, the
// explanations aligned.
std::string ScenarioScriptGrammar(std::string_view indent = "");

}  // namespace zrk::host

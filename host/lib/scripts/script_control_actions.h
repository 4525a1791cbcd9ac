// The script lines that drive a control in the headless window: their
// parse and perform functions, for the rows of script_commands.cpp.
#pragma once

#include "host/lib/result.h"
#include "host/lib/scripts/scenario_script.h"

namespace zrk::host {

class LineReader;
class ScriptRunner;

// "c": open, close.
void ParseControlOnly(LineReader &line, Action &action);
// "down c 10, 5" and the other mouse words.
void ParseMouse(LineReader &line, Action &action);
// "down c "a"" or "up c 13, 36, 0".
void ParseKey(LineReader &line, Action &action);
// "c 200, 80".
void ParseResize(LineReader &line, Action &action);
// "c Enabled False", Visible, Active.
void ParseState(LineReader &line, Action &action);
// "c True".
void ParseFocus(LineReader &line, Action &action);
// "c to FILE.png".
void ParseDraw(LineReader &line, Action &action);

Result<void> PerformDriveControl(ScriptRunner &run, const Action &action);

}  // namespace zrk::host

// The commands of a scenario script: each one's parse and perform
// functions, then the table of rows, in the order of ActionKind.
#include "host/lib/scripts/script_commands.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "host/lib/declarations/declaration.h"
#include "host/lib/scripts/lifetime_lines.h"
#include "host/lib/scripts/script_control_actions.h"
#include "host/lib/scripts/script_line_reader.h"
#include "host/lib/scripts/script_runner.h"

namespace zrk::host {

namespace {

// ---- parse: the rest of the line after the keyword ----

void ParseNothing(LineReader & /*line*/, Action & /*action*/) {}

void ParseComment(LineReader &line, Action & /*action*/) { (void)line.TakeRest(); }

void ParseHostVersion(LineReader &line, Action &action) {
  if (!SameName(line.Word("\"version\""), "version")) line.Fail("expected \"host version\"");
  const std::string version = line.Token("a version or \"none\"");
  if (line.Failed() || SameName(version, "none")) return;
  char *end = nullptr;
  action.hostVersion = std::strtod(version.c_str(), &end);
  if (end != version.c_str() + version.size()) line.Fail("\"" + version + "\" is not a version");
}

void ParseEnvironment(LineReader &line, Action &action) {
  const std::string setting(line.TakeRest());
  const std::size_t equals = setting.find('=');
  action.name = setting.substr(0, equals);
  if (equals != std::string::npos) action.value = setting.substr(equals + 1);
  if (action.name.empty()) line.Fail("expected NAME=VALUE or NAME");
}

void ParseNames(LineReader &line, Action &action) {
  do {
    action.names.push_back(line.Token("a name"));
  } while (!line.Failed() && !line.AtEnd());
}

void ParseRuntime(LineReader &line, Action &action) {
  const Literal value = line.Value();
  if (value.kind != Literal::Kind::Boolean) line.Fail("expected True or False");
  action.flag = value.boolean;
}

void ParseApplication(LineReader &line, Action &action) {
  const std::string word = line.Word("desktop, console or web");
  if (line.Failed()) return;
  const std::optional<Application> application = zrk::host::ParseApplication(word);
  if (!application) line.Fail("expected desktop, console or web, not \"" + word + "\"");
  action.application = application.value_or(Application::Desktop);
}

// "NAME = Class", the variable first.
void ParseBinding(LineReader &line, Action &action) {
  action.name = line.Word("the name of a variable");
  line.Expect('=', "\"=\" after \"" + action.name + "\"");
  action.target = line.Word("a class name");
  // A class in a module's namespace: "OuterIF.Widget".
  while (!line.Failed() && line.Take('.')) action.target += "." + line.Word("a class name");
}

void ParseNew(LineReader &line, Action &action) {
  ParseBinding(line, action);
  action.hasArguments = line.Arguments(action.arguments);
}

void ParseVariable(LineReader &line, Action &action) {
  action.name = line.Word("the name of a variable");
}

// "target.Member", with an argument list or none.
void ParseMember(LineReader &line, Action &action, std::string target) {
  action.target = std::move(target);
  line.Expect('.', "\".\" and a member name after \"" + action.target + "\"");
  action.member = line.Word("a member name");
  // The last name is the member's, those before it the namespace's:
  // "OuterIF.InnerIF.Answer".
  while (!line.Failed() && line.Take('.')) {
    action.target += "." + action.member;
    action.member = line.Word("a member name");
  }
  action.hasArguments = line.Arguments(action.arguments);
}

void ParseTarget(LineReader &line, Action &action) {
  ParseMember(line, action, line.Word("a variable, class or module name"));
}

// "... on 4 threads" after a call, a read or an assignment (`what`
// names it in the error): made from that many threads at once.
void ParseThreads(LineReader &line, Action &action, const char *what) {
  if (line.Failed() || line.AtEnd()) return;
  if (!SameName(line.Word("\"on\" and a number of threads"), "on")) {
    line.Fail("expected \"on N threads\" or the end of the line after " + std::string(what));
    return;
  }
  const Literal count = line.Value();
  if (line.Failed()) return;
  if (count.kind != Literal::Kind::Integer || count.integer < 2 ||
      count.integer > kMaxCallThreads) {
    line.Fail("expected 2 to " + std::to_string(kMaxCallThreads) + " threads");
    return;
  }
  if (!SameName(line.Word("\"threads\""), "threads")) line.Fail("expected \"threads\"");
  if (!action.name.empty()) {
    line.Fail("a call on threads binds nothing: leave out \"" + action.name + " =\"");
  }
  action.threads = static_cast<int>(count.integer);
}

// "target.Member(...)", or "v = target.Member(...)" binding the object
// it returns to v.
void ParseCall(LineReader &line, Action &action) {
  std::string first = line.Word("a variable, class or module name");
  if (!line.Failed() && line.Take('=')) {
    action.name = std::move(first);
    ParseTarget(line, action);
  } else if (const std::string_view rest = line.Rest(); rest.empty() || rest.front() == '(') {
    // A global method, of no class or module: "call TwiceIF(21)".
    action.member = std::move(first);
    action.hasArguments = line.Arguments(action.arguments);
  } else {
    ParseMember(line, action, std::move(first));
  }
  ParseThreads(line, action, "the call");
}

void ParseRead(LineReader &line, Action &action) {
  ParseTarget(line, action);
  ParseThreads(line, action, "the read");
}

void ParseAssign(LineReader &line, Action &action) {
  ParseTarget(line, action);
  line.Expect('=', "\"=\" and the value to assign");
  if (!line.Failed()) action.assigned = line.Value();
  ParseThreads(line, action, "the value");
}

// "t.Event", then "returns VALUE" and "writes NAME = VALUE, ...", each
// when wanted, in that order.
void ParseHandle(LineReader &line, Action &action) {
  ParseTarget(line, action);
  if (line.Failed() || line.AtEnd()) return;
  std::string word = line.Word("\"returns\" or \"writes\"");
  if (SameName(word, "returns")) {
    action.assigned = line.Value();
    if (line.Failed() || line.AtEnd()) return;
    word = line.Word("\"writes\" and the ByRef parameters the handler sets");
  }
  if (!SameName(word, "writes")) {
    line.Fail("expected \"returns\" or \"writes\" after the event");
    return;
  }
  do {
    std::string name = line.Word("the name of a ByRef parameter");
    line.Expect('=', "\"=\" and the value the handler writes into \"" + name + "\"");
    if (line.Failed()) return;
    action.writes.emplace_back(std::move(name), line.Value());
  } while (!line.Failed() && line.Take(','));
}

// ---- perform: what the line does ----

Result<void> PerformNothing(ScriptRunner & /*run*/, const Action & /*action*/) { return {}; }

Result<void> PerformHostVersion(ScriptRunner &run, const Action &action) {
  run.Settings().hostVersion = action.hostVersion;
  return {};
}

// A variable set again replaces its earlier setting.
Result<void> PerformEnvironment(ScriptRunner &run, const Action &action) {
  std::vector<EnvironmentSetting> &settings = run.Settings().environment;
  settings.erase(std::remove_if(settings.begin(), settings.end(),
                                [&](const EnvironmentSetting &s) { return s.name == action.name; }),
                 settings.end());
  settings.push_back({.name = action.name, .value = action.value});
  return {};
}

Result<void> PerformMissing(ScriptRunner &run, const Action &action) {
  std::vector<std::string> &missing = run.Settings().missing;
  missing.insert(missing.end(), action.names.begin(), action.names.end());
  return {};
}

Result<void> PerformRefuse(ScriptRunner &run, const Action &action) {
  std::vector<std::string> &refused = run.Settings().refusedClasses;
  refused.insert(refused.end(), action.names.begin(), action.names.end());
  return {};
}

Result<void> PerformRuntime(ScriptRunner &run, const Action &action) {
  run.Settings().inRuntimeAnswer = action.flag ? 1 : 0;
  return {};
}

Result<void> PerformApplication(ScriptRunner &run, const Action &action) {
  run.Settings().application = action.application;
  return {};
}

Result<void> PerformLoad(ScriptRunner &run, const Action & /*action*/) { return run.Load(); }
Result<void> PerformNew(ScriptRunner &run, const Action &action) { return run.New(action); }
Result<void> PerformControl(ScriptRunner &run, const Action &action) {
  return run.MakeControl(action);
}

Result<void> PerformCall(ScriptRunner &run, const Action &action) {
  return run.UseMember(action, MemberUse::Call);
}
Result<void> PerformRead(ScriptRunner &run, const Action &action) {
  return run.UseMember(action, MemberUse::Read);
}
Result<void> PerformAssign(ScriptRunner &run, const Action &action) {
  return run.UseMember(action, MemberUse::Assign);
}

Result<void> PerformRelease(ScriptRunner &run, const Action &action) { return run.Release(action); }

Result<void> PerformHandles(ScriptRunner &run, const Action & /*action*/) {
  run.Transcript().Note('=', DescribeLiveHandles());
  return {};
}

Result<void> PerformHandle(ScriptRunner &run, const Action &action) {
  return run.InstallHandler(action);
}

// ---- the commands, in the order of ActionKind ----

// clang-format off
constexpr ScriptCommand kCommands[] = {
    {.kind = ActionKind::Comment,     .needsLoad = false, .keyword = "#",
     .parse = ParseComment,           .perform = PerformNothing,
     .grammar = "# a comment\tcopied to the transcript, as a blank line is"},
    {.kind = ActionKind::HostVersion, .needsLoad = false, .keyword = "host",
     .parse = ParseHostVersion,       .perform = PerformHostVersion,
     .grammar = "host version 2021.03\tthe version REALGetRBVersion gives\n"
                "host version none\ta host without REALGetRBVersion"},
    {.kind = ActionKind::Environment, .needsLoad = false, .keyword = "environment",
     .parse = ParseEnvironment,       .perform = PerformEnvironment,
     .grammar = "environment ZRKDEBUG=1\tset a variable for the next load\n"
                "environment ZRKDEBUG\tremove it"},
    {.kind = ActionKind::Missing,     .needsLoad = false, .keyword = "missing",
     .parse = ParseNames,             .perform = PerformMissing,
     .grammar = "missing REALinRuntime ...\tentries the resolver answers with null"},
    {.kind = ActionKind::Refuse,      .needsLoad = false, .keyword = "refuse",
     .parse = ParseNames,             .perform = PerformRefuse,
     .grammar = "refuse RuntimeException ...\tclasses PluginNewInstance refuses"},
    {.kind = ActionKind::Runtime,     .needsLoad = false, .keyword = "runtime",
     .parse = ParseRuntime,           .perform = PerformRuntime,
     .grammar = "runtime True\twhat REALinRuntime answers"},
    {.kind = ActionKind::Application, .needsLoad = false, .keyword = "application",
     .parse = ParseApplication,       .perform = PerformApplication,
     .grammar = "application console\tthe kind of application (desktop, console\n"
                "\t  or web): members whose target flags do not\n"
                "\t  fit it are withheld"},
    {.kind = ActionKind::Load,        .needsLoad = false, .keyword = "load",
     .parse = ParseNothing,           .perform = PerformLoad,
     .grammar = "load\tstart the plug-in with the settings above"},
    {.kind = ActionKind::New,         .needsLoad = true,  .keyword = "new",
     .parse = ParseNew,               .perform = PerformNew,
     .grammar = "new p = ProbeZRK(1.5, 2, 3, 4)\tmake an instance; the arguments choose\n"
                "\t  the Constructor (\"new p = ProbeZRK\": none\n"
                "\t  or the parameterless one)"},
    {.kind = ActionKind::Control,     .needsLoad = true,  .keyword = "control",
     .parse = ParseBinding,           .perform = PerformControl,
     .grammar = "control c = SegmentedControl\tmake one of the host's own controls"},
    {.kind = ActionKind::Call,        .needsLoad = true,  .keyword = "call",
     .parse = ParseCall,              .perform = PerformCall,
     .grammar = "call p.Echo(41)\tcall a method (or read an accessor pair)\n"
                "call ProbeZRK.Sum(1, 2)\ta class name reaches shared members,\n"
                "\t  a module name module members (an instance\n"
                "\t  reaches its class's shared ones too)\n"
                "call p.Take(ProbeZRK.Make(3))\ta member's result as a value: it runs\n"
                "\t  first, and shows as \"= ProbeZRK.Make(3) -> #2\"\n"
                "call q = ProbeZRK.Make(3)\tbind the object a call returns to q\n"
                "call c.NSControlZRK\ta conversion (class extension or\n"
                "\t  extends method) on a host control\n"
                "call TwiceIF(21)\ta global method, by its name alone\n"
                "call OuterIF.InnerIF.Answer\ta module's namespace: its classes and\n"
                "\t  modules by their dotted names\n"
                "call p.Echo(41) on 4 threads\tcall it from 2 to 64 threads at once; each\n"
                "\t  distinct outcome shows once (with how many\n"
                "\t  threads had it when they differ), handle\n"
                "\t  numbers left out"},
    {.kind = ActionKind::Read,        .needsLoad = true,  .keyword = "read",
     .parse = ParseRead,              .perform = PerformRead,
     .grammar = "read p.Count\tread a property or an accessor pair,\n"
                "read s.labelForSegment(0)\t  with its declared parameters\n"
                "read ProbeZRK.kLimit\ta constant, shown in its declared type\n"
                "read c.Left\ta host object's own property (assigned too)\n"
                "read p.Count on 4 threads\tread it from 2 to 64 threads at once, the\n"
                "\t  outcomes shown as a call's on threads; only\n"
                "\t  through the plug-in's own accessors"},
    {.kind = ActionKind::Assign,      .needsLoad = true,  .keyword = "assign",
     .parse = ParseAssign,            .perform = PerformAssign,
     .grammar = "assign p.Count = 7\tassign a property or an accessor pair\n"
                "\t  (a standard-accessor property is read and\n"
                "\t  written in the instance's data); \"on 4\n"
                "\t  threads\" after the value assigns it from\n"
                "\t  that many threads at once"},
    {.kind = ActionKind::Release,     .needsLoad = true,  .keyword = "release",
     .parse = ParseVariable,          .perform = PerformRelease,
     .grammar = "release p\tdrop the script's reference to an\n"
                "\t  instance (or control) and forget the name"},
    {.kind = ActionKind::Handles,     .needsLoad = true,  .keyword = "handles",
     .parse = ParseNothing,           .perform = PerformHandles,
     .grammar = "handles\tshow every live handle and its references"},
    {.kind = ActionKind::Handle,      .needsLoad = true,  .keyword = "handle",
     .parse = ParseHandle,            .perform = PerformHandle,
     .grammar = "handle t.Action returns 5\tinstall a handler of t's event Action that\n"
                "\t  GetEventInstance gives the plug-in; each call\n"
                "\t  of it shows (`> event Action(#1, 2) -> 5`).\n"
                "\t  \"returns\" only for an event with a result\n"
                "handle t.Edit writes n = 7\tand what it writes through ByRef\n"
                "\t  parameters, after \"returns\" if any (more:\n"
                "\t  \"writes n = 7, s = \"x\"\"); each shows as\n"
                "\t  `1 -> 7` in the call's line"},
    {.kind = ActionKind::Open,        .needsLoad = true,  .keyword = "open",
     .parse = ParseControlOnly,       .perform = PerformDriveControl,
     .grammar = "open d\tcall a control's open callback (\"new d =\n"
                "\t  DialZRK\" places it in the window and opens it)"},
    {.kind = ActionKind::Close,       .needsLoad = true,  .keyword = "close",
     .parse = ParseControlOnly,       .perform = PerformDriveControl,
     .grammar = "close d\tcall its close callback"},
    {.kind = ActionKind::Mouse,       .needsLoad = true,  .keyword = "mouse",
     .parse = ParseMouse,             .perform = PerformDriveControl,
     .grammar = "mouse down d 10, 5\ta press at x, y (modifiers after: 10, 5, 1);\n"
                "\t  each callback shows with what it returned\n"
                "mouse drag d 12, 6\tthe same for drag, up and move at x, y;\n"
                "\t  a drag or up only in a press that click\n"
                "\t  took (True), else held back\n"
                "mouse enter d\tand for enter and exit\n"
                "mouse wheel d 10, 5, -3\ta wheel turn at x, y by delta"},
    {.kind = ActionKind::Key,         .needsLoad = true,  .keyword = "key",
     .parse = ParseKey,               .perform = PerformDriveControl,
     .grammar = "key down d \"a\"\ta key by its character or its code,\n"
                "key up d 13, 36, 0\t  then its key code and modifiers if wanted"},
    {.kind = ActionKind::Resize,      .needsLoad = true,  .keyword = "resize",
     .parse = ParseResize,            .perform = PerformDriveControl,
     .grammar = "resize d 200, 80\tset its width and height; stateChanged"},
    {.kind = ActionKind::State,       .needsLoad = true,  .keyword = "state",
     .parse = ParseState,             .perform = PerformDriveControl,
     .grammar = "state d Enabled False\tchange Enabled or Visible (or Active:\n"
                "\t  the window's activation); stateChanged"},
    {.kind = ActionKind::Focus,       .needsLoad = true,  .keyword = "focus",
     .parse = ParseFocus,             .perform = PerformDriveControl,
     .grammar = "focus d True\tgive it the focus, or take it away"},
    {.kind = ActionKind::Draw,        .needsLoad = true,  .keyword = "draw",
     .parse = ParseDraw,              .perform = PerformDriveControl,
     .grammar = "draw d to dial.png\tredraw it into a new Graphics of its size\n"
                "\t  and write the picture (Linux)"},
};
// clang-format on

constexpr bool RowsFollowTheKinds() {
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    if (static_cast<std::size_t>(kCommands[i].kind) != i) return false;
  }
  return true;
}
static_assert(std::size(kCommands) == kActionKindCount,
              "every ActionKind needs its row in kCommands");
static_assert(RowsFollowTheKinds(), "kCommands is indexed by ActionKind: keep its order");

struct GrammarLine {
  std::string_view form;
  std::string_view meaning;
};

std::vector<GrammarLine> GrammarLines() {
  std::vector<GrammarLine> lines;
  for (const ScriptCommand &command : kCommands) {
    std::string_view text = command.grammar;
    while (!text.empty()) {
      const std::size_t end = std::min(text.find('\n'), text.size());
      const std::string_view line = text.substr(0, end);
      const std::size_t tab = std::min(line.find('\t'), line.size());
      lines.push_back(
          {.form = line.substr(0, tab), .meaning = tab < line.size() ? line.substr(tab + 1) : ""});
      text.remove_prefix(std::min(end + 1, text.size()));
    }
  }
  return lines;
}

}  // namespace

const ScriptCommand &CommandOf(ActionKind kind) {
  return kCommands[static_cast<std::size_t>(kind)];
}

const ScriptCommand *CommandNamed(std::string_view keyword) {
  for (const ScriptCommand &command : kCommands) {
    if (SameName(command.keyword, keyword)) return &command;
  }
  return nullptr;
}

std::string ScenarioScriptGrammar(std::string_view indent) {
  const std::vector<GrammarLine> lines = GrammarLines();
  std::size_t width = 0;
  for (const GrammarLine &line : lines) width = std::max(width, line.form.size());
  width += 3;
  std::string text;
  for (const GrammarLine &line : lines) {
    std::string out = std::string(indent) + std::string(line.form);
    if (!line.meaning.empty()) out += std::string(width - line.form.size(), ' ');
    out += line.meaning;
    text += out + "\n";
  }
  return text;
}

}  // namespace zrk::host

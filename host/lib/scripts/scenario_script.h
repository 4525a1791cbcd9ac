// Scenario scripts: what a Xojo program does with a plug-in, one host
// action a line.  Keywords and names are matched in any letter case.
// The lines, as the commands' table gives them (script_commands.h; a
// test holds this copy and the README's to it):
//
//   # a comment                      copied to the transcript, as a blank line is
//   host version 2021.03             the version REALGetRBVersion gives
//   host version none                a host without REALGetRBVersion
//   environment ZRKDEBUG=1           set a variable for the next load
//   environment ZRKDEBUG             remove it
//   missing REALinRuntime ...        entries the resolver answers with null
//   refuse RuntimeException ...      classes PluginNewInstance refuses
//   runtime True                     what REALinRuntime answers
//   application console              the kind of application (desktop, console
//                                      or web): members whose target flags do not
//                                      fit it are withheld
//   load                             start the plug-in with the settings above
//   new p = ProbeZRK(1.5, 2, 3, 4)   make an instance; the arguments choose
//                                      the Constructor ("new p = ProbeZRK": none
//                                      or the parameterless one)
//   control c = SegmentedControl     make one of the host's own controls
//   call p.Echo(41)                  call a method (or read an accessor pair)
//   call ProbeZRK.Sum(1, 2)          a class name reaches shared members,
//                                      a module name module members (an instance
//                                      reaches its class's shared ones too)
//   call p.Take(ProbeZRK.Make(3))    a member's result as a value: it runs
//                                      first, and shows as "= ProbeZRK.Make(3) -> #2"
//   call q = ProbeZRK.Make(3)        bind the object a call returns to q
//   call c.NSControlZRK              a conversion (class extension or
//                                      extends method) on a host control
//   call TwiceIF(21)                 a global method, by its name alone
//   call OuterIF.InnerIF.Answer      a module's namespace: its classes and
//                                      modules by their dotted names
//   call p.Echo(41) on 4 threads     call it from 2 to 64 threads at once; each
//                                      distinct outcome shows once (with how many
//                                      threads had it when they differ), handle
//                                      numbers left out
//   read p.Count                     read a property or an accessor pair,
//   read s.labelForSegment(0)          with its declared parameters
//   read ProbeZRK.kLimit             a constant, shown in its declared type
//   read c.Left                      a host object's own property (assigned too)
//   read p.Count on 4 threads        read it from 2 to 64 threads at once, the
//                                      outcomes shown as a call's on threads; only
//                                      through the plug-in's own accessors
//   assign p.Count = 7               assign a property or an accessor pair
//                                      (a standard-accessor property is read and
//                                      written in the instance's data); "on 4
//                                      threads" after the value assigns it from
//                                      that many threads at once
//   release p                        drop the script's reference to an
//                                      instance (or control) and forget the name
//   handles                          show every live handle and its references
//   handle t.Action returns 5        install a handler of t's event Action that
//                                      GetEventInstance gives the plug-in; each call
//                                      of it shows (`> event Action(#1, 2) -> 5`).
//                                      "returns" only for an event with a result
//   handle t.Edit writes n = 7       and what it writes through ByRef
//                                      parameters, after "returns" if any (more:
//                                      "writes n = 7, s = "x""); each shows as
//                                      `1 -> 7` in the call's line
//   open d                           call a control's open callback ("new d =
//                                      DialZRK" places it in the window and opens it)
//   close d                          call its close callback
//   mouse down d 10, 5               a press at x, y (modifiers after: 10, 5, 1);
//                                      each callback shows with what it returned
//   mouse drag d 12, 6               the same for drag, up and move at x, y;
//                                      a drag or up only in a press that click
//                                      took (True), else held back
//   mouse enter d                    and for enter and exit
//   mouse wheel d 10, 5, -3          a wheel turn at x, y by delta
//   key down d "a"                   a key by its character or its code,
//   key up d 13, 36, 0                 then its key code and modifiers if wanted
//   resize d 200, 80                 set its width and height; stateChanged
//   state d Enabled False            change Enabled or Visible (or Active:
//                                      the window's activation); stateChanged
//   focus d True                     give it the focus, or take it away
//   draw d to dial.png               redraw it into a new Graphics of its size
//                                      and write the picture (Linux)
//
// Values: integers (-5, &hFF, &b101), decimals (2.5, 1e3), colours
// (&cFF8000), True, False, Nil, "text" (a UTF-8 host string; \" and \\
// inside), Array() (an empty array of objects), Array(a, b) (an array
// of the instances a and b), the name of an instance or control, and
// a member's result: "b.Make(3)", "TestClass.kPi" (a call, or else a read,
// carried out first; its result is the value).  The declared type decides
// what the host passes: an integer is cut to an Int8's or UInt16's width as a C caller would cut
// it, 1.5 is 15000 as a Currency, the nearest float as a Single; "text" is a string handle for
// String, Text, Variant and Auto, a pointer to the bytes (zero-terminated) for CString, and to the
// text in the platform's wide characters for WString; Nil or an instance for Ptr. Optional
// parameters and those with a default may be left out at the end; the host passes the default, or
// the type's zero.  The values from a ParamArray parameter on go into one array.  After a call,
// each ByRef parameter's value is shown (`  & name = value`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/lib/records/application_kind.h"
#include "host/lib/result.h"

namespace zrk::host {

struct Literal {
  enum class Kind { Integer, Double, Color, Boolean, String, Nil, Name, Array, Member };
  Kind kind = Kind::Nil;
  std::int64_t integer = 0;  // Integer, Color (0xRRGGBB)
  double real = 0.0;
  bool boolean = false;
  std::string text;                   // the bytes of a string, a name, or a number as written;
                                      // Member: what stands before the dot
  std::vector<std::string> elements;  // Array: the instances it holds, by name
  // Member: "target.Member(arguments)", a call or a read whose result is
  // the value; the runner carries it out before the member it is given to.
  std::string member;
  bool hasArguments = false;
  std::vector<Literal> arguments;
};

// One kind a command (script_commands.cpp has a row for each, in this
// order).
enum class ActionKind : std::uint8_t {
  Comment,  // also a blank line
  HostVersion,
  Environment,
  Missing,
  Refuse,
  Runtime,
  Application,
  Load,
  New,
  Control,
  Call,
  Read,
  Assign,
  Release,
  Handles,
  Handle,
  Open,  // a control's lines, from here
  Close,
  Mouse,
  Key,
  Resize,
  State,
  Focus,
  Draw,
  Count  // not a kind: how many there are; keep it last
};
inline constexpr std::size_t kActionKindCount = static_cast<std::size_t>(ActionKind::Count);

struct Action {
  ActionKind kind = ActionKind::Comment;
  int line = 0;
  std::string text;  // the line as written, without surrounding blanks

  std::optional<double> hostVersion;  // HostVersion; none: no entry
  std::string name;                   // Environment: variable; New, Control, Call: the variable
                                      // bound (none for most calls); Release: the variable
  std::optional<std::string> value;   // Environment: none removes it; Draw: the file
  std::vector<std::string> names;     // Missing, Refuse
  bool flag = false;                  // Runtime
  Application application = Application::Desktop;  // Application

  std::string target;  // New, Control: the class; Call, Read, Assign: before the dot
  std::string member;  // Call, Read, Assign
  bool hasArguments = false;
  std::vector<Literal> arguments;
  std::optional<Literal> assigned;  // Assign; Handle: the handler's result
  // Handle: what the handler writes through ByRef parameters, by name.
  std::vector<std::pair<std::string, Literal>> writes;
  // Call, Read, Assign: made from this many threads at once ("on 4 threads").
  int threads = 1;
};

// How many threads one line may use a member from at once.
inline constexpr int kMaxCallThreads = 64;

// One action a line, or "line N: ..." for the first line that is bad.
Result<std::vector<Action>> ParseScenarioScript(std::string_view script);

}  // namespace zrk::host

// The transcript of a run, as scenario_script_runner.h shows it: each
// script line, then what it caused, one mark a line.  With a stream it is
// written out as the run goes; what is written is never changed after,
// save that a heading may be put in after it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/calls/member_call.h"
#include "host/lib/declarations/value_types.h"
#include "host/lib/emulator.h"

namespace zrk::host {

class ScriptVariables;

class ScriptTranscript {
 public:
  ScriptTranscript(bool rawPointers, std::FILE *stream)
      : rawPointers_(rawPointers), stream_(stream) {}

  void Line(const std::string &text);
  void Note(char mark, const std::string &text);
  // What is written so far goes to the stream, if there is one.
  void Flush();
  std::string Take() { return std::move(text_); }

  // Where the next line goes; a heading put in there later stands
  // before what followed.
  std::size_t Mark() const { return text_.size(); }
  void PutHeading(std::size_t mark, const std::string &heading);
  // The lines from `mark` on put in order: what came in no fixed order
  // (calls on several threads) reads the same in every run.
  void SortLinesFrom(std::size_t mark);

  // The host starts again: none of its lists has been shown.
  void StartProgram();

  // What the host gathered since it was last shown, each under its mark:
  void ChannelLines();  // | the debugger output channel
  void HostNotes();     // > and ? as the host noted them
  void Faults();        // ? misuse of the host's handles
  void Destructions();  // ~ instances whose destructors ran
  // The outcome of one step: its channel lines and notes, `= result`
  // (as `type` shows it, when known, or `resultText`: a structure's
  // fields), `& name = value` per ByRef
  // parameter, `! exception`, then destructions and faults.
  void Outcome(const std::optional<Value> &result, const std::optional<RaisedException> &exception,
               std::optional<ValueType> type = std::nullopt,
               const std::vector<std::string> &byRef = {},
               const std::optional<std::string> &resultText = std::nullopt);
  // `? the plug-in kept #N` for each live handle made after the first
  // `before` and up to `now` (handle counts) that no variable holds and
  // no stored property explains: a look at each of those handles only.
  void Kept(std::size_t before, std::size_t now, const ScriptVariables &variables);

 private:
  bool rawPointers_ = false;
  std::FILE *stream_ = nullptr;
  std::string text_;
  std::size_t faultsSeen_ = 0;
  std::size_t destructionsSeen_ = 0;
  std::size_t notesSeen_ = 0;
};

}  // namespace zrk::host

#include "host/lib/scripts/script_transcript.h"

#include <algorithm>

#include "host/lib/instances/instance_memory.h"
#include "host/lib/platform/debug_channel.h"
#include "host/lib/scripts/lifetime_lines.h"
#include "host/lib/scripts/scenario_script_format.h"
#include "host/lib/scripts/script_variables.h"

namespace zrk::host {

void ScriptTranscript::Line(const std::string &text) { text_ += text + "\n"; }

void ScriptTranscript::Note(char mark, const std::string &text) {
  Line(std::string("  ") + mark + " " + text);
}

void ScriptTranscript::Flush() {
  if (stream_ == nullptr) return;
  (void)std::fwrite(text_.data(), 1, text_.size(), stream_);
  (void)std::fflush(stream_);
  text_.clear();
}

void ScriptTranscript::PutHeading(std::size_t mark, const std::string &heading) {
  if (text_.size() != mark) text_.insert(mark, heading + "\n");
}

void ScriptTranscript::SortLinesFrom(std::size_t mark) {
  if (mark >= text_.size()) return;
  std::vector<std::string> lines;
  for (std::size_t start = mark; start < text_.size();) {
    const std::size_t end = text_.find('\n', start);
    lines.push_back(text_.substr(start, end - start));
    start = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  text_.resize(mark);
  for (const std::string &line : lines) Line(line);
}

void ScriptTranscript::StartProgram() {
  faultsSeen_ = 0;
  destructionsSeen_ = 0;
  notesSeen_ = 0;
}

void ScriptTranscript::ChannelLines() {
  for (const std::string &line : DebugMessages()) {
    Note('|', rawPointers_ ? line : ShowHandlesIn(line));
  }
}

void ScriptTranscript::HostNotes() {
  const std::vector<HostNote> notes = zrk::host::HostNotes();
  for (std::size_t i = notesSeen_; i < notes.size(); ++i) Note(notes[i].mark, notes[i].text);
  notesSeen_ = notes.size();
}

void ScriptTranscript::Faults() {
  const std::vector<std::string> faults = zrk::host::Faults();
  for (std::size_t i = faultsSeen_; i < faults.size(); ++i) Note('?', "fault: " + faults[i]);
  faultsSeen_ = faults.size();
}

// An instance whose destructors ran shows which, innermost first.
void ScriptTranscript::Destructions() {
  const std::vector<DestroyedInstance> destroyed = DestructionsSince(destructionsSeen_);
  for (const DestroyedInstance &d : destroyed) {
    if (!d.destructors.empty()) Note('~', DescribeDestruction(d));
  }
  destructionsSeen_ += destroyed.size();
}

void ScriptTranscript::Outcome(const std::optional<Value> &result,
                               const std::optional<RaisedException> &exception,
                               std::optional<ValueType> type, const std::vector<std::string> &byRef,
                               const std::optional<std::string> &resultText) {
  ChannelLines();
  HostNotes();
  if (result) Note('=', type ? DescribeValueAs(*result, *type) : DescribeValue(*result));
  if (resultText) Note('=', *resultText);
  for (const std::string &line : byRef) Note('&', line);
  if (exception) Note('!', DescribeException(*exception));
  Destructions();
  Faults();
}

// The instances and controls the script made are its own.
void ScriptTranscript::Kept(std::size_t before, std::size_t now, const ScriptVariables &variables) {
  for (std::size_t id = before + 1; id <= now; ++id) {
    const std::optional<HandleInfo> info = FindHandleById(static_cast<unsigned>(id));
    if (!info || info->references <= 0 || variables.Holds(info->id)) continue;
    if (info->references > StoredReferences(info->id)) {
      Note('?', "the plug-in kept #" + std::to_string(info->id));
    }
  }
}

}  // namespace zrk::host

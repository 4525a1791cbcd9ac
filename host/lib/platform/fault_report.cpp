// The fixed buffers behind the fault line, and the line itself.  Each
// buffer publishes its length after its bytes, so a handler that runs in
// the middle of an update reads the old text or none, never a torn one.
#include "host/lib/platform/fault_report.h"

#include <cxxabi.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "host/lib/text/listed_once.h"

namespace zrk::host {

namespace {

template <std::size_t Capacity>
struct FixedText {
  char bytes[Capacity] = {};
  std::atomic<std::size_t> length{0};

  void Set(std::string_view text) {
    length.store(0, std::memory_order_release);
    const std::size_t n = text.size() < Capacity - 1 ? text.size() : Capacity - 1;
    for (std::size_t i = 0; i < n; ++i) bytes[i] = text[i];
    bytes[n] = '\0';
    length.store(n, std::memory_order_release);
  }
  void Append(std::string_view text) {
    const std::size_t at = length.load(std::memory_order_acquire);
    if (at + text.size() >= Capacity) return;  // the line stays whole
    for (std::size_t i = 0; i < text.size(); ++i) bytes[at + i] = text[i];
    bytes[at + text.size()] = '\0';
    length.store(at + text.size(), std::memory_order_release);
  }
  std::string_view View() const { return {bytes, length.load(std::memory_order_acquire)}; }
};

constinit FixedText<512> step;
constinit FixedText<512> member;
constinit FixedText<2048> notGiven;  // "REALFoo, REALBar"
constinit FixedText<1024> cleanupFile;
constinit FixedText<1024> cleanupFolder;

// Appends to a line being composed, cutting at its end.
struct LineWriter {
  char *out;
  std::size_t capacity;
  std::size_t length = 0;

  void Put(std::string_view text) {
    for (const char c : text) {
      if (length + 1 >= capacity) return;  // room for the newline
      out[length++] = c;
    }
  }
};

// The names behind `notGiven`; only the handler reads the buffer.
ListedOnce &NotGivenNames() {
  static ListedOnce names;
  return names;
}

}  // namespace

void SetFaultStep(std::string_view text) { step.Set(text); }

FaultMemberScope::FaultMemberScope(std::string_view called) : previous_(member.View()) {
  member.Set(called);
}

FaultMemberScope::~FaultMemberScope() {
  CheckThreadsAfterMember();
  member.Set(previous_);
}

void NoteEntryNotGiven(std::string_view name) {
  if (name.empty() || !NotGivenNames().Add(name)) return;
  if (!notGiven.View().empty()) notGiven.Append(", ");
  notGiven.Append(name);
}

void ForgetEntriesNotGiven() {
  NotGivenNames().Clear();
  notGiven.Set("");
}

void SetFaultCleanup(std::string_view file, std::string_view folder) {
  cleanupFile.Set(file);
  cleanupFolder.Set(folder);
}

const char *FaultCleanupFile() { return cleanupFile.bytes; }
const char *FaultCleanupFolder() { return cleanupFolder.bytes; }

bool InFaultMember() { return !member.View().empty(); }

std::string EscapedExceptionText() {
  std::string type = "an unknown type";
  if (const std::type_info *info = abi::__cxa_current_exception_type()) {
    type = info->name();
    int status = 0;
    char *readable = abi::__cxa_demangle(info->name(), nullptr, nullptr, &status);
    if (status == 0 && readable != nullptr) type = readable;
    std::free(readable);
  }
  std::string text = "a C++ exception (" + type;
  try {
    throw;
  } catch (const std::exception &e) {
    text += std::string(": ") + e.what();
  } catch (...) {
  }
  text += ")";
  // One line, whatever what() holds.
  for (char &c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

std::size_t ComposeFaultLine(const char *fault, char *out, std::size_t capacity) {
  if (capacity == 0) return 0;
  LineWriter line{.out = out, .capacity = capacity};
  line.Put("plugin-host: ");
  const std::string_view where = step.View();
  line.Put(where.empty() ? std::string_view("outside any step") : where);
  line.Put(": ");
  line.Put(fault);
  const std::string_view called = member.View();
  if (!called.empty()) {
    line.Put(" in ");
    line.Put(called);
  }
  line.Put("; asked for and not given: ");
  const std::string_view names = notGiven.View();
  line.Put(names.empty() ? std::string_view("none") : names);
  out[line.length++] = '\n';
  return line.length;
}

}  // namespace zrk::host

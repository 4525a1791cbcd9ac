// One line of a scenario script, read token by token: words, names with
// dots, punctuation and the values scenario_script.h describes.  The
// first problem wins; later reads on a failed line read nothing useful.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/result.h"
#include "host/lib/scripts/scenario_script.h"

namespace zrk::host {

// The text without blanks (spaces, tabs, CR) at either end.
std::string_view TrimBlanks(std::string_view text);

class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // How the line has read so far: the first problem, if there was one.
  const Result<void> &Outcome() const { return outcome_; }
  bool Failed() const { return !outcome_; }
  void Fail(const std::string &message) {
    if (outcome_) outcome_ = Failure(message);
  }

  bool AtEnd();
  // What is left, without the blanks around it; Rest reads nothing,
  // TakeRest reads it all.
  std::string_view Rest();
  std::string_view TakeRest();

  bool Take(char c);
  void Expect(char c, const std::string &what);
  // A word: a letter or "_", then letters, digits and "_".
  std::string Word(const std::string &what);
  // A name that may hold dots, such as an entry or class name: up to the
  // next blank.
  std::string Token(const std::string &what);
  Literal Value();
  // "(value, value, ...)", or nothing: whether a list was written.
  bool Arguments(std::vector<Literal> &arguments);

 private:
  void SkipBlanks();
  bool PeekWord();
  Literal String();
  Literal Radix();
  Literal Number();

  // How deep a member given as a value may stand in another's arguments.
  static constexpr int kMaxMemberDepth = 16;

  std::string_view text_;
  std::size_t position_ = 0;
  int memberDepth_ = 0;
  Result<void> outcome_;
};

}  // namespace zrk::host

// What an emulator operation that can fail gives back: its value, or the
// one line that says why there is none.
//
//   Result<Declaration> parsed = ParseDeclaration(text);
//   if (!parsed) return parsed.Error();          // hands the same line on
//   Use(*parsed);
//
//   return Failure("unknown class \"" + name + "\"");   // a new one
//
// Result<void> is the same for an operation without a value; `return {};`
// says it succeeded.  What a caller wants also after a failure (a run's
// transcript up to the failing line) stays beside the Result, not in it.
#pragma once

#include <cstdlib>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zrk::host {

// The line that says why.  A string, so that it prints, compares and
// joins as one; a type of its own, so that it turns into a failed Result
// of any type (a Result<std::string> too) and never into a value.
class Failure : public std::string {
 public:
  explicit Failure(std::string line) : std::string(std::move(line)) {}
};
// A test's message shows it as the text it is (and not as a list of
// characters, as a test framework shows any other sequence).
void PrintTo(const Failure &failure, std::ostream *out);

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value)  // implicit, for `return value;`
      : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure)  // implicit, for `return Failure(...);`
      : state_(std::in_place_index<1>, std::move(failure)) {}

  explicit operator bool() const { return state_.index() == 0; }

  // The value; only when there is one: reaching for a failure's value is
  // a bug, and ends the process.
  T &operator*() & { return *Value(); }
  const T &operator*() const & { return *Value(); }
  T &&operator*() && { return std::move(*Value()); }
  T *operator->() { return Value(); }
  const T *operator->() const { return Value(); }

  // Why it failed; an empty line when it did not.
  Failure Error() const { return state_.index() == 1 ? std::get<1>(state_) : Failure({}); }

 private:
  T *Value() {
    if (state_.index() != 0) std::abort();
    return std::get_if<0>(&state_);
  }
  const T *Value() const {
    if (state_.index() != 0) std::abort();
    return std::get_if<0>(&state_);
  }

  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;      // succeeded
  Result(Failure failure)  // implicit, for `return Failure(...);`
      : why_(std::move(failure)) {}

  explicit operator bool() const { return !why_; }
  Failure Error() const { return why_ ? *why_ : Failure({}); }

 private:
  std::optional<Failure> why_;
};

}  // namespace zrk::host

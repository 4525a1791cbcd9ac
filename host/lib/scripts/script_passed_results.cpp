// A member's result given as the value of another's argument, as Xojo
// code writes `a.Take(b.Make(3))`: the inner member runs first, its
// result shows under its name (`= b.Make(3) -> 6`), and the outer member
// gets it as a value of the same kind: a number, a Boolean, the text of
// a string (a copy: the host gives the string back once shown, as
// always), or the object itself, held under the member's name for the
// one line.
#include <cstdio>
#include <string>

#include "host/lib/entries/value_descriptions.h"
#include "host/lib/scripts/scenario_script_format.h"
#include "host/lib/scripts/script_runner.h"
#include "host/lib/text/quoted_text.h"

namespace zrk::host {

namespace {

// The member as the script wrote it, for the transcript.
std::string Written(const Literal &value);

std::string WrittenArguments(const std::vector<Literal> &values) {
  std::string out = "(";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + Written(values[i]);
  return out + ")";
}

std::string Written(const Literal &value) {
  switch (value.kind) {
    case Literal::Kind::Member:
      return value.text + "." + value.member +
             (value.hasArguments ? WrittenArguments(value.arguments) : "");
    case Literal::Kind::String:
      return QuotedText(value.text);
    case Literal::Kind::Boolean:
      return value.boolean ? "True" : "False";
    case Literal::Kind::Nil:
      return "Nil";
    case Literal::Kind::Array: {
      std::string out = "Array(";
      for (std::size_t i = 0; i < value.elements.size(); ++i) {
        out += (i ? ", " : "") + value.elements[i];
      }
      return out + ")";
    }
    case Literal::Kind::Integer:
    case Literal::Kind::Double:
    case Literal::Kind::Color:
    case Literal::Kind::Name:
      break;
  }
  return value.text;
}

}  // namespace

Result<bool> ScriptRunner::PassResults(Action &action) {
  bool raised = false;
  for (Literal &value : action.arguments) {
    if (const Result<void> passed = PassResult(value, raised); !passed) return passed.Error();
    if (raised) return false;
  }
  if (action.assigned) {
    if (const Result<void> passed = PassResult(*action.assigned, raised); !passed) {
      return passed.Error();
    }
  }
  return !raised;
}

Result<void> ScriptRunner::PassResult(Literal &value, bool &raised) {
  if (value.kind != Literal::Kind::Member) return {};
  Action inner;
  inner.kind = ActionKind::Call;
  inner.text = Written(value);
  inner.target = value.text;
  inner.member = value.member;
  inner.hasArguments = value.hasArguments;
  inner.arguments = value.arguments;
  Passed passed{.text = inner.text};
  Passed *outer = passing_;
  passing_ = &passed;
  Result<void> done = UseMember(inner, MemberUse::Call);
  passing_ = outer;
  if (!done) return done;
  if (passed.raised) {
    raised = true;
    return {};
  }
  if (!passed.literal) return Failure(inner.text + " gives no value to pass");
  value = *passed.literal;
  return {};
}

void ScriptRunner::ShowOutcome(const std::optional<Value> &result,
                               const std::optional<RaisedException> &exception,
                               std::optional<ValueType> type, const std::vector<std::string> &byRef,
                               const std::optional<std::string> &resultText) {
  if (passing_ == nullptr) {
    transcript_.Outcome(result, exception, type, byRef, resultText);
    return;
  }
  Passed &passed = *passing_;
  passed.value = result;
  passed.type = type;
  passed.raised = exception.has_value();
  if (result) {
    // The transcript names the member its value comes from.
    transcript_.ChannelLines();
    transcript_.HostNotes();
    transcript_.Note('=', passed.text + " -> " +
                              (type ? DescribeValueAs(*result, *type) : DescribeValue(*result)));
    transcript_.Outcome(std::nullopt, exception, type, byRef);
  } else {
    transcript_.Outcome(std::nullopt, exception, type, byRef);
  }
  if (!result || passed.raised) return;
  const ValueType t = type.value_or(ValueType::Int64);
  Literal literal;
  switch (ChannelOfValue(*result)) {
    case Channel::Boolean:
      literal.kind = Literal::Kind::Boolean;
      literal.boolean = std::get<0>(*result) != 0;
      break;
    case Channel::Integer:
      if (t == ValueType::Currency) {
        // The decimal as a Currency shows it, which reads back exactly.
        literal.kind = Literal::Kind::Double;
        literal.text = DescribeValueAs(*result, t);
        literal.real = static_cast<double>(std::get<1>(*result)) / 10000;
      } else {
        literal.kind = t == ValueType::Color ? Literal::Kind::Color : Literal::Kind::Integer;
        literal.integer = std::get<1>(*result);
        literal.text = std::to_string(literal.integer);
      }
      break;
    case Channel::Double: {
      literal.kind = Literal::Kind::Double;
      literal.real = std::get<2>(*result);
      char text[40];
      (void)std::snprintf(text, sizeof text, "%.17g", literal.real);
      literal.text = text;
      break;
    }
    case Channel::Handle: {
      void *handle = std::get<3>(*result);
      const std::optional<HandleInfo> info = FindHandle(handle);
      if (handle == nullptr) {
        literal.kind = Literal::Kind::Nil;
      } else if (info && info->kind == HandleKind::String) {
        literal.kind = Literal::Kind::String;
        literal.text = info->string.bytes;
      } else if (info && info->kind == HandleKind::Object) {
        literal.kind = Literal::Kind::Name;
        literal.text = passed.text;
        variables_.Bind(passed.text, handle, false, info->className);
        passedNames_.push_back(passed.text);
      } else {
        return;  // a pointer or an array: nothing a script value can hold
      }
      break;
    }
  }
  passed.literal = std::move(literal);
}

}  // namespace zrk::host

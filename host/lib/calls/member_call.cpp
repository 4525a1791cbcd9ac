#include "host/lib/calls/member_call.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "host/lib/calls/structure_call.h"
#include "host/lib/platform/fault_report.h"

namespace zrk::host {

namespace {

// The 64-bit pattern of an integer-class value, extended from its width.
std::uint64_t Extended(std::uint64_t bits, const ValueTypeInfo &info) {
  if (info.width >= 8) return bits;
  const unsigned shift = 64 - 8U * info.width;
  if (info.isSigned) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(bits << shift) >> shift);
  }
  return (bits << shift) >> shift;
}

std::uint64_t BitsOf(const Value &value) {
  switch (ChannelOfValue(value)) {
    case Channel::Boolean:
      return std::get<0>(value);
    case Channel::Integer:
      return static_cast<std::uint64_t>(std::get<1>(value));
    case Channel::Double:
      break;
    case Channel::Handle:
      return reinterpret_cast<std::uintptr_t>(std::get<3>(value));
  }
  return 0;
}

// An integer-class register read back as a value of `type`.
Value FromBits(std::uint64_t bits, ValueType type) {
  const ValueTypeInfo &info = InfoOf(type);
  const std::uint64_t at = Extended(bits, info);
  switch (info.channel) {
    case Channel::Boolean:
      return Value(std::in_place_index<0>, static_cast<unsigned char>(at));
    case Channel::Integer:
      return Value(std::in_place_index<1>, static_cast<std::int64_t>(at));
    case Channel::Double:
      break;
    case Channel::Handle:
      return Value(std::in_place_index<3>,
                   reinterpret_cast<void *>(static_cast<std::uintptr_t>(at)));
  }
  return ZeroValue(type);
}

double RealOf(const Value &value) {
  return ChannelOfValue(value) == Channel::Double ? std::get<2>(value) : 0.0;
}

RegisterWord WordOf(const Value &value, ValueType type) {
  RegisterWord word;
  const ValueTypeInfo &info = InfoOf(type);
  switch (info.passedIn) {
    case RegisterClass::Integer:
      word.integer = Extended(BitsOf(value), info);
      break;
    case RegisterClass::Single:
      word.single = static_cast<float>(RealOf(value));
      break;
    case RegisterClass::Double:
      word.real = RealOf(value);
      break;
  }
  return word;
}

Value ValueOfWord(const RegisterWord &word, ValueType type) {
  switch (InfoOf(type).passedIn) {
    case RegisterClass::Integer:
      return FromBits(word.integer, type);
    case RegisterClass::Single:
      return Value(std::in_place_index<2>, static_cast<double>(word.single));
    case RegisterClass::Double:
      break;
  }
  return Value(std::in_place_index<2>, word.real);
}

std::vector<ArgumentType> ParameterTypes(const Declaration &declaration, bool withInstance) {
  std::vector<ArgumentType> types;
  if (withInstance)
    types.push_back({.type = ValueType::Object, .byRef = false, .structure = nullptr});
  for (const Parameter &p : declaration.parameters) {
    // A ParamArray travels as one array, whatever its elements.
    types.push_back({.type = p.paramArray ? ValueType::Object : TypeOf(p.type),
                     .byRef = p.byRef,
                     .structure = nullptr});
  }
  return types;
}

}  // namespace

Value ZeroValue(Channel channel) {
  switch (channel) {
    case Channel::Boolean:
      return Value(std::in_place_index<0>, 0);
    case Channel::Integer:
      return Value(std::in_place_index<1>, 0);
    case Channel::Double:
      return Value(std::in_place_index<2>, 0.0);
    case Channel::Handle:
      break;
  }
  return Value(std::in_place_index<3>, nullptr);
}

Value AtWidth(const Value &value, ValueType type) { return ValueOfWord(WordOf(value, type), type); }

void StoreValue(void *at, const Value &value, ValueType type) {
  const ValueTypeInfo &info = InfoOf(type);
  const RegisterWord word = WordOf(value, type);
  switch (info.passedIn) {
    case RegisterClass::Integer:
      // Little-endian on every platform the emulator runs on: the low
      // bytes come first.
      std::memcpy(at, &word.integer, info.width);
      break;
    case RegisterClass::Single:
      std::memcpy(at, &word.single, sizeof word.single);
      break;
    case RegisterClass::Double:
      std::memcpy(at, &word.real, sizeof word.real);
      break;
  }
}

Value LoadValue(const void *at, ValueType type) {
  const ValueTypeInfo &info = InfoOf(type);
  RegisterWord word;
  switch (info.passedIn) {
    case RegisterClass::Integer:
      std::memcpy(&word.integer, at, info.width);
      break;
    case RegisterClass::Single:
      std::memcpy(&word.single, at, sizeof word.single);
      break;
    case RegisterClass::Double:
      std::memcpy(&word.real, at, sizeof word.real);
      break;
  }
  return ValueOfWord(word, type);
}

bool CanCall(const CallShape &shape) { return shape.arguments.size() <= kMaxRegisterArguments; }

CallShape MethodShape(const Declaration &declaration, bool withInstance) {
  CallShape shape{
      .arguments = ParameterTypes(declaration, withInstance), .result = {}, .resultStructure = {}};
  if (declaration.result) shape.result = TypeOf(*declaration.result);
  return shape;
}

std::optional<CallShape> AccessorSetterShape(const Declaration &declaration, bool withInstance) {
  if (!declaration.result) return std::nullopt;
  CallShape shape{
      .arguments = ParameterTypes(declaration, withInstance), .result = {}, .resultStructure = {}};
  shape.arguments.push_back(
      {.type = TypeOf(*declaration.result), .byRef = false, .structure = nullptr});
  return shape;
}

CallShape PropertyGetterShape(ValueType type, bool withInstance) {
  CallShape shape{.arguments = {}, .result = type, .resultStructure = {}};
  if (withInstance) {
    shape.arguments = {{.type = ValueType::Object, .byRef = false, .structure = nullptr},
                       {.type = ValueType::Int32, .byRef = false, .structure = nullptr}};
  }
  return shape;
}

CallShape PropertySetterShape(ValueType type, bool withInstance) {
  CallShape shape = PropertyGetterShape(type, withInstance);
  shape.result.reset();
  shape.arguments.push_back({.type = type, .byRef = false, .structure = nullptr});
  return shape;
}

Result<CallOutcome> CallMember(MemberFunction function, const CallShape &shape,
                               std::span<const Value> arguments) {
  if (function == nullptr) return Failure("the record has no function");
  if (arguments.size() != shape.arguments.size()) {
    return Failure("expected " + std::to_string(shape.arguments.size()) + " arguments, got " +
                   std::to_string(arguments.size()));
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Channel wanted = ChannelOfType(shape.arguments[i].type);
    if (ChannelOfValue(arguments[i]) != wanted) {
      return Failure("argument " + std::to_string(i + 1) + " is " +
                     ChannelName(ChannelOfValue(arguments[i])) + ", the signature wants " +
                     ChannelName(wanted));
    }
  }
  if (!CanCall(shape)) {
    return Failure(std::to_string(arguments.size()) + " arguments, more than the " +
                   std::to_string(kMaxRegisterArguments) + " the emulator can pass");
  }

  // A ByRef argument passes the address of its value, 8 bytes whatever
  // its width, for the callee to change.
  std::vector<std::array<unsigned char, 8>> cells(arguments.size());
  std::vector<StructureBlock> blocks(arguments.size());
  std::vector<RegisterClass> classes;
  std::vector<RegisterWord> words;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const ArgumentType &a = shape.arguments[i];
    if (a.structure) {
      if (std::get<3>(arguments[i]) != nullptr) {
        return Failure("argument " + std::to_string(i + 1) +
                       " is a structure, given as Nil (its zero) only");
      }
      blocks[i] = ZeroBlock(*a.structure);
      const Result<void> added =
          AddStructureArgument(*a.structure, a.byRef, blocks[i], classes, words);
      if (!added) return added.Error();
    } else if (a.byRef) {
      StoreValue(cells[i].data(), arguments[i], a.type);
      classes.push_back(RegisterClass::Integer);
      words.push_back({.integer = reinterpret_cast<std::uintptr_t>(cells[i].data())});
    } else {
      classes.push_back(InfoOf(a.type).passedIn);
      words.push_back(WordOf(arguments[i], a.type));
    }
  }
  std::optional<RegisterClass> resultClass;
  std::optional<StructureResult> structureResult;
  if (shape.resultStructure) {
    Result<StructureResult> prepared =
        PrepareStructureResult(*shape.resultStructure, classes, words);
    if (!prepared) return prepared.Error();
    structureResult = std::move(*prepared);
    resultClass = structureResult->how.passedIn;
  } else if (shape.result) {
    resultClass = InfoOf(*shape.result).passedIn;
  }
  if (words.size() > kMaxRegisterArguments) {
    return Failure("its structures take " + std::to_string(words.size()) +
                   " registers, more than the " + std::to_string(kMaxRegisterArguments) +
                   " the emulator can pass");
  }
  RegisterWord result;
  try {
    CallThroughRegisters(function, classes, words, resultClass, result);
  } catch (...) {
    NoteEscapedException();  // in plugin-host, the end of the run
    throw;
  }
  CallOutcome out;
  if (structureResult) {
    out.resultStructure = StructureResultBytes(*shape.resultStructure, *structureResult, result);
  } else if (shape.result) {
    out.value = ValueOfWord(result, *shape.result);
  }
  out.byRef.resize(arguments.size());
  out.structures.resize(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const ArgumentType &a = shape.arguments[i];
    if (a.structure) {
      if (a.byRef) out.structures[i] = BytesOf(blocks[i], *a.structure);
    } else if (a.byRef) {
      out.byRef[i] = LoadValue(cells[i].data(), a.type);
    }
  }
  return out;
}

}  // namespace zrk::host

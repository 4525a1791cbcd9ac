#include "host/lib/calls/structure_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "host/lib/calls/member_call.h"
#include "host/lib/text/hex.h"
#include "host/lib/text/number_format.h"
#include "host/lib/text/quoted_text.h"

namespace zrk::host {

namespace {

// Deeper nesting than this is taken for a loop of structures.
constexpr int kMaxNesting = 16;
// A field array or a fixed string longer than this is no plausible layout.
constexpr std::size_t kMaxElements = 1 << 20;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::optional<std::size_t> Count(std::string_view digits) {
  digits = Trimmed(digits);
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  std::size_t n = 0;
  for (const char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

// "Name As Type", "Name(U) As Type": the name, the element count and the type.
struct FieldText {
  std::string name;
  std::size_t count = 1;
  std::string_view type;
};

Result<FieldText> SplitField(std::string_view text) {
  text = Trimmed(text);
  std::size_t i = 0;
  while (i < text.size() && IsNameCharacter(text[i])) ++i;
  if (i == 0) return Failure("no field name");
  FieldText out{.name = std::string(text.substr(0, i)), .count = 1, .type = {}};
  std::string_view rest = Trimmed(text.substr(i));
  if (!rest.empty() && rest.front() == '(') {
    const std::size_t close = rest.find(')');
    const std::optional<std::size_t> bound =
        close == std::string_view::npos ? std::nullopt : Count(rest.substr(1, close - 1));
    if (!bound || *bound >= kMaxElements) return Failure("a field array needs a plain upper bound");
    out.count = *bound + 1;
    rest = Trimmed(rest.substr(close + 1));
  }
  if (rest.size() < 3 || !SameName(rest.substr(0, 2), "As") ||
      !std::isspace(static_cast<unsigned char>(rest[2]))) {
    return Failure("no \"As\" type");
  }
  out.type = Trimmed(rest.substr(3));
  if (out.type.empty()) return Failure("no type");
  return out;
}

// "String * 20": the size, when the type is a fixed string.
std::optional<std::optional<std::size_t>> FixedStringSize(std::string_view type) {
  const std::size_t star = type.find('*');
  const std::string_view head = Trimmed(type.substr(0, star));
  if (!SameName(head, "String")) return std::nullopt;
  if (star == std::string_view::npos) return std::optional<std::size_t>{};
  return Count(type.substr(star + 1));
}

const ReceivedStructure *FindStructure(const ReceivedMembers &members, std::string_view name) {
  if (const auto found = members.structures.find(name); found != members.structures.end()) {
    return &found->second;
  }
  return nullptr;
}

const std::string *FindEnumeration(const ReceivedMembers &members, std::string_view name) {
  if (const auto found = members.enumerations.find(name); found != members.enumerations.end()) {
    return &found->second;
  }
  return nullptr;
}

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

Result<std::shared_ptr<const StructureLayout>> LayOut(const ReceivedMembers &members,
                                                      const ReceivedStructure &structure,
                                                      int depth);

// One field's kind, element size and alignment.
Result<void> Place(const ReceivedMembers &members, std::string_view type, int depth,
                   StructureField &field, std::size_t &alignment) {
  if (const auto fixed = FixedStringSize(type)) {
    if (!*fixed) return Failure("String needs its size in a structure (String * N)");
    if (**fixed == 0 || **fixed >= kMaxElements) return Failure("String * N needs N from 1");
    field.kind = StructureField::Kind::FixedString;
    field.elementSize = **fixed;
    alignment = 1;
    return {};
  }
  if (const ReceivedStructure *inner = FindStructure(members, type)) {
    Result<std::shared_ptr<const StructureLayout>> nested = LayOut(members, *inner, depth + 1);
    if (!nested) return nested.Error();
    field.kind = StructureField::Kind::Structure;
    field.structure = *nested;
    field.elementSize = (*nested)->size;
    alignment = (*nested)->alignment;
    return {};
  }
  std::string_view valueType = type;
  if (const std::string *underlying = FindEnumeration(members, type)) {
    valueType = underlying->empty() ? "Integer" : std::string_view(*underlying);
  }
  const ValueType t = TypeNamed(valueType);
  if (IsHandleType(t)) {
    return Failure(std::string(type) + " is no value type, structure or enumeration");
  }
  field.type = t;
  field.elementSize = InfoOf(t).width;
  alignment = field.elementSize;
  return {};
}

Result<std::shared_ptr<const StructureLayout>> LayOut(const ReceivedMembers &members,
                                                      const ReceivedStructure &structure,
                                                      int depth) {
  if (depth > kMaxNesting) return Failure("structure " + structure.name + " contains itself");
  auto layout = std::make_shared<StructureLayout>();
  layout->name = structure.name;
  if (structure.fields.empty()) return Failure("structure " + structure.name + " has no fields");
  for (std::size_t i = 0; i < structure.fields.size(); ++i) {
    const auto cannot = [&](const std::string &why) {
      return Failure("structure " + structure.name + ", field " + std::to_string(i + 1) + " \"" +
                     structure.fields[i] + "\": " + why);
    };
    const Result<FieldText> text = SplitField(structure.fields[i]);
    if (!text) return cannot(text.Error());
    StructureField field{.name = text->name,
                         .typeText = std::string(text->type),
                         .kind = StructureField::Kind::Value,
                         .type = ValueType::Int32,
                         .structure = nullptr,
                         .offset = 0,
                         .elementSize = 0,
                         .count = text->count};
    std::size_t alignment = 1;
    if (const Result<void> placed = Place(members, text->type, depth, field, alignment); !placed) {
      return cannot(placed.Error());
    }
    field.offset = RoundUp(layout->size, alignment);
    layout->size = field.offset + field.elementSize * field.count;
    layout->alignment = std::max(layout->alignment, alignment);
    layout->fields.push_back(std::move(field));
  }
  layout->size = RoundUp(layout->size, layout->alignment);
  return std::shared_ptr<const StructureLayout>(std::move(layout));
}

// Every value the structure holds, flattened: its offset and register class.
struct Scalar {
  std::size_t offset = 0;
  std::size_t size = 0;
  RegisterClass passedIn = RegisterClass::Integer;
};

void Flatten(const StructureLayout &layout, std::size_t base, std::vector<Scalar> &out) {
  for (const StructureField &f : layout.fields) {
    for (std::size_t e = 0; e < f.count; ++e) {
      const std::size_t at = base + f.offset + e * f.elementSize;
      switch (f.kind) {
        case StructureField::Kind::Value:
          out.push_back({.offset = at, .size = f.elementSize, .passedIn = InfoOf(f.type).passedIn});
          break;
        case StructureField::Kind::FixedString:
          for (std::size_t b = 0; b < f.elementSize; ++b) {
            out.push_back({.offset = at + b, .size = 1, .passedIn = RegisterClass::Integer});
          }
          break;
        case StructureField::Kind::Structure:
          Flatten(*f.structure, at, out);
          break;
      }
    }
  }
}

// A homogeneous floating-point aggregate: one to four values, all Single
// or all Double.  AArch64 passes and returns one in floating-point registers.
std::optional<std::vector<Scalar>> Homogeneous(const StructureLayout &layout) {
  std::vector<Scalar> scalars;
  Flatten(layout, 0, scalars);
  if (scalars.empty() || scalars.size() > 4) return std::nullopt;
  const RegisterClass first = scalars.front().passedIn;
  if (first == RegisterClass::Integer) return std::nullopt;
  for (const Scalar &s : scalars) {
    if (s.passedIn != first) return std::nullopt;
  }
  return scalars;
}

// System V classes each eightbyte apart: floating-point when all it holds is.
std::vector<StructurePassing::Piece> Eightbytes(const StructureLayout &layout) {
  std::vector<Scalar> scalars;
  Flatten(layout, 0, scalars);
  std::vector<StructurePassing::Piece> pieces;
  for (std::size_t at = 0; at < layout.size; at += 8) {
    bool integer = false;
    for (const Scalar &s : scalars) {
      if (s.offset >= at && s.offset < at + 8 && s.passedIn == RegisterClass::Integer)
        integer = true;
    }
    pieces.push_back({.passedIn = integer ? RegisterClass::Integer : RegisterClass::Double,
                      .offset = at,
                      .size = std::min<std::size_t>(8, layout.size - at)});
  }
  return pieces;
}

StructurePassing InWords(const StructureLayout &layout) {
  StructurePassing out;
  for (std::size_t at = 0; at < layout.size; at += 8) {
    out.registers.push_back({.passedIn = RegisterClass::Integer,
                             .offset = at,
                             .size = std::min<std::size_t>(8, layout.size - at)});
  }
  return out;
}

std::string Element(const StructureField &f, std::span<const unsigned char> bytes, std::size_t at) {
  switch (f.kind) {
    case StructureField::Kind::Value: {
      const Value v = LoadValue(bytes.data() + at, f.type);
      switch (f.type) {
        case ValueType::Boolean:
          return std::get<0>(v) != 0 ? "True" : "False";
        case ValueType::Single:
          return FormatSingle(static_cast<float>(std::get<2>(v)));
        case ValueType::Double:
          return FormatDouble(std::get<2>(v));
        case ValueType::Currency:
          return FormatCurrency(std::get<1>(v));
        case ValueType::Color:
          return "&c" + HexDigits(static_cast<std::uint64_t>(std::get<1>(v)), 8);
        case ValueType::Ptr:
        case ValueType::CString:
        case ValueType::WString:
          return Hex(reinterpret_cast<std::uintptr_t>(std::get<3>(v)));
        case ValueType::UInt64:
          return std::to_string(static_cast<std::uint64_t>(std::get<1>(v)));
        default:
          return std::to_string(std::get<1>(v));
      }
    }
    case StructureField::Kind::FixedString: {
      // The first byte is the length; more than the field holds is cut.
      const std::size_t length = std::min<std::size_t>(bytes[at], f.elementSize - 1);
      return QuotedText(
          std::string_view(reinterpret_cast<const char *>(bytes.data() + at + 1), length));
    }
    case StructureField::Kind::Structure:
      return DescribeStructure(*f.structure, bytes.subspan(at, f.elementSize));
  }
  return "";
}

}  // namespace

bool IsStructureName(const ReceivedMembers &members, std::string_view name) {
  return FindStructure(members, name) != nullptr;
}

Result<std::shared_ptr<const StructureLayout>> LayOutStructure(const ReceivedMembers &members,
                                                               std::string_view name) {
  const ReceivedStructure *structure = FindStructure(members, name);
  if (structure == nullptr) return Failure("no structure \"" + std::string(name) + "\"");
  return LayOut(members, *structure, 0);
}

Result<StructurePassing> PassByValue(const StructureLayout &layout, CallConvention convention) {
  switch (convention) {
    case CallConvention::Win64:
      // Sizes 1, 2, 4 and 8 travel in one integer register, whatever
      // the fields; every other size as a pointer to a copy.
      if (layout.size == 1 || layout.size == 2 || layout.size == 4 || layout.size == 8) {
        return InWords(layout);
      }
      return StructurePassing{.byPointer = true, .registers = {}};
    case CallConvention::Aapcs64:
      if (const auto hfa = Homogeneous(layout)) {
        StructurePassing out;
        for (const Scalar &s : *hfa) {
          out.registers.push_back({.passedIn = s.passedIn, .offset = s.offset, .size = s.size});
        }
        return out;
      }
      if (layout.size <= 16) return InWords(layout);
      return StructurePassing{.byPointer = true, .registers = {}};
    case CallConvention::SystemV:
      break;
  }
  // System V copies a structure over 16 bytes onto the stack, where the
  // emulator's register calls put nothing.
  if (layout.size > 16) {
    return Failure("passing " + layout.name + " (" + std::to_string(layout.size) +
                   " bytes) by value needs a copy on the stack, which the emulator does not make "
                   "on x86-64 System V");
  }
  return StructurePassing{.byPointer = false, .registers = Eightbytes(layout)};
}

Result<StructureReturn> ReturnByValue(const StructureLayout &layout, CallConvention convention) {
  const std::string returning =
      "returning " + layout.name + " (" + std::to_string(layout.size) + " bytes) by value";
  switch (convention) {
    case CallConvention::Win64:
      if (layout.size == 1 || layout.size == 2 || layout.size == 4 || layout.size == 8) {
        return StructureReturn{.hidden = false, .passedIn = RegisterClass::Integer};
      }
      return StructureReturn{.hidden = true, .passedIn = RegisterClass::Integer};
    case CallConvention::Aapcs64:
      if (const auto hfa = Homogeneous(layout); hfa && hfa->size() == 1) {
        return StructureReturn{.hidden = false, .passedIn = hfa->front().passedIn};
      }
      if (layout.size <= 8 && !Homogeneous(layout)) {
        return StructureReturn{.hidden = false, .passedIn = RegisterClass::Integer};
      }
      if (layout.size > 16) {
        return Failure(returning +
                       " needs the result address in x8, which the emulator does not "
                       "set on arm64");
      }
      return Failure(returning +
                     " comes back in two registers, which the emulator does not read "
                     "on arm64");
    case CallConvention::SystemV:
      break;
  }
  if (layout.size > 16) return StructureReturn{.hidden = true, .passedIn = RegisterClass::Integer};
  if (layout.size > 8) {
    return Failure(returning +
                   " comes back in two registers, which the emulator does not read "
                   "on x86-64 System V");
  }
  return StructureReturn{.hidden = false, .passedIn = Eightbytes(layout).front().passedIn};
}

std::string DescribeStructure(const StructureLayout &layout, std::span<const unsigned char> bytes) {
  std::string text = layout.name + "(";
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const StructureField &f = layout.fields[i];
    if (i > 0) text += ", ";
    text += f.name + " = ";
    if (f.count > 1) text += "[";
    for (std::size_t e = 0; e < f.count; ++e) {
      if (e > 0) text += ", ";
      text += Element(f, bytes, f.offset + e * f.elementSize);
    }
    if (f.count > 1) text += "]";
  }
  return text + ")";
}

}  // namespace zrk::host

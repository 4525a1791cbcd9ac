#include "fuzz/record_builder.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "core/plugin_main.h"

namespace zrk::fuzz {

namespace {

void Function() {}

// Values on both sides of every threshold the routines and checks use.
constexpr double kHostVersions[] = {
    0.0,
    2010.02,
    2010.0289,
    2010.029,
    2010.03,
    2012.0,
    2012.9,
    2013.0,
    2013.03,
    2013.04,
    2019.01,
    2020.01,
    2020.02,
    2021.03,
    2999.99,
    3000.0,
    3000.01,
    -1.0,
    std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
};

constexpr std::uint32_t kFlags[] = {
    0x0,   0x4,   0x6,   0x8,   0x200, 0x202,   0x204,   0x210,   0x26,    0x10,       0xF0,
    0x308, 0x30A, 0x30C, 0x400, 0x70C, 0x40000, 0x40004, 0x40200, 0x40308, 0xFFFFFFFF, 0xFFFFFFFB,
};

// Counts on both sides of every limit, and where 32-bit printing wraps.
constexpr Count kCounts[] = {
    1,     2,     999,        1000,       1001,        3999,        4000,           4001,      9999,
    10000, 10001, 0x7FFFFFFF, 0xFFFFFFFF, 0x100000000, 0x100000001, Count{1} << 63, ~Count{0},
};

constexpr const char *kTexts[] = {
    "",
    "Debugging",
    "debugging",
    "Integer",
    "double",
    "DOUBLE",
    "Hidden",
    "Control",
    "control",
    "_Control",
    "1Control",
    "NSViewZRK",
    "NSControlZRK as NSControlZRK",
    "labelForSegment(segment as integer) as string",
    "setPathComponentCells(cells() as NSPathComponentCellZRK)",
    "performClick",
    "name()",
    "menu as NSMenuZRK",
    "ControlSizeSmall = 1",
    "%s%d%n",
};

template <typename T, std::size_t N>
T Pick(FuzzedDataProvider &input, const T (&table)[N]) {
  return table[input.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

}  // namespace

template <typename T>
T *RecordBuilder::Block(std::size_t count) {
  // Exact size: nothing after the last element belongs to the block.
  auto block = std::make_unique<std::byte[]>(count * sizeof(T));
  T *array = reinterpret_cast<T *>(block.get());
  std::uninitialized_value_construct_n(array, count);
  blocks_.push_back(std::move(block));
  return array;
}

RecordBuilder::Shape RecordBuilder::Length(bool nested) {
  // Long lists are rare, rarer still inside a member, and one to an
  // input, without long texts: each limit is reached by one long list,
  // and a second (or one in every element of another, or a long text in
  // every entry) would only multiply the cost of an execution.
  const auto choice = input_.ConsumeIntegral<std::uint16_t>();
  const std::uint16_t longFrom = nested ? longLists_.nestedFrom : longLists_.from;
  if (choice < longFrom || longListMade_ || longTextMade_ || longLists_.lengths.empty()) {
    const std::size_t length = choice % 5;
    return {.length = length, .filled = length};
  }
  longListMade_ = true;
  const std::size_t length =
      longLists_
          .lengths[input_.ConsumeIntegralInRange<std::size_t>(0, longLists_.lengths.size() - 1)];
  return {.length = length, .filled = input_.ConsumeIntegralInRange<std::size_t>(0, 4)};
}

Count RecordBuilder::AnyCount() {
  if (input_.ConsumeBool()) return Pick(input_, kCounts);
  return input_.ConsumeIntegral<Count>();
}

template <typename T, typename Fill>
T *RecordBuilder::Elements(const Shape &shape, Fill fill) {
  T *array = Block<T>(shape.length);
  for (std::size_t i = 0; i < shape.length; ++i) {
    if (i < shape.filled) {
      fill(array[i]);
    } else {
      Quiet(array[i]);
    }
  }
  return array;
}

template <typename T, typename Fill>
T *RecordBuilder::List(Count &count, Fill fill, bool nested) {
  switch (input_.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: {  // absent, with any count (0 included)
      count = input_.ConsumeBool() ? 0 : AnyCount();
      return nullptr;
    }
    case 1: {  // present, count 0
      count = 0;
      return Elements<T>(Length(nested), fill);
    }
    default: {  // consistent
      const Shape shape = Length(nested);
      count = shape.length;
      if (shape.length == 0) return nullptr;
      return Elements<T>(shape, fill);
    }
  }
}

template <typename T>
T *RecordBuilder::OpaqueList(Count &count) {
  switch (input_.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
      count = input_.ConsumeBool() ? 0 : AnyCount();
      return nullptr;
    case 1:
      count = 0;
      return reinterpret_cast<T *>(Block<std::byte>(0));
    default:
      count = input_.ConsumeBool() ? 1 : AnyCount();
      return reinterpret_cast<T *>(Block<std::byte>(0));
  }
}

double RecordBuilder::HostVersion() {
  if (input_.ConsumeIntegral<std::uint8_t>() < 240) return Pick(input_, kHostVersions);
  return input_.ConsumeFloatingPoint<double>();
}

std::int32_t RecordBuilder::SdkVersion(double hostVersion) {
  if (input_.ConsumeIntegral<std::uint8_t>() < 240) return ChooseSdkVersion(hostVersion);
  return input_.ConsumeIntegral<std::int32_t>();
}

const char *RecordBuilder::PartName() {
  switch (input_.ConsumeIntegralInRange<int>(0, 15)) {
    case 0:
      return nullptr;
    case 1:
      return AnyText();
    default:
      return "NSControl";
  }
}

std::uint32_t RecordBuilder::Flags() {
  if (input_.ConsumeBool()) return Pick(input_, kFlags);
  return input_.ConsumeIntegral<std::uint32_t>();
}

Text RecordBuilder::AnyText() {
  std::string text;
  switch (input_.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
      return nullptr;
    case 1:  // longer than any buffer a message or declaration goes into
      // Not beside a long list: every module entry made from such a list
      // would carry a long class name.
      text.assign(longListMade_ ? 90 : input_.ConsumeIntegralInRange<std::size_t>(90, 5000), 'x');
      if (text.size() > 90) longTextMade_ = true;
      text += " as Y";
      break;
    case 2:
    case 3:
      text = input_.ConsumeRandomLengthString(1100);
      break;
    default:
      text = Pick(input_, kTexts);
      break;
  }
  return Copy(text);
}

Text RecordBuilder::Copy(std::string_view text) {
  char *copy = Block<char>(text.size() + 1);
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

AnyFunction RecordBuilder::Function() {
  switch (input_.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return nullptr;
    case 1:
      return StandardAccessor();
    case 2:  // the marker's low half only: an ordinary (bad) pointer
      return reinterpret_cast<AnyFunction>(std::uintptr_t{0xFFFFFFFF});
    default:
      return &fuzz::Function;
  }
}

AttributeDefinition *RecordBuilder::Attributes(Count &count, bool nested) {
  return List<AttributeDefinition>(
      count, [this](AttributeDefinition &a) { Fill(a); }, nested);
}

void RecordBuilder::Fill(AttributeDefinition &attribute) {
  attribute.name = AnyText();
  attribute.value = AnyText();
}

void RecordBuilder::Fill(MethodDefinition &method) {
  method.function = Function();
  method.setterFunction = input_.ConsumeBool() ? nullptr : Function();
  method.declaration = AnyText();
  method.flags = Flags();
  method.padding = input_.ConsumeIntegral<std::uint32_t>();
  method.attributes = Attributes(method.attributeCount, true);
}

void RecordBuilder::Fill(PropertyDefinition &property) {
  property.group = AnyText();
  property.name = AnyText();
  property.type = AnyText();
  property.flags = Flags();
  property.padding = input_.ConsumeIntegral<std::uint32_t>();
  property.getter = Function();
  property.setter = Function();
  property.offset = input_.ConsumeIntegral<std::int64_t>();
  property.editor = input_.ConsumeBool() ? nullptr : Block<std::byte>(0);
  property.enums = OpaqueList<void>(property.enumCount);
  property.attributes = Attributes(property.attributeCount, true);
}

void RecordBuilder::Fill(EventDefinition &event) {
  event.declaration = AnyText();
  event.flags = Flags();
  event.attributes = Attributes(event.attributeCount, true);
}

void RecordBuilder::Fill(DelegateDefinition &delegate) {
  delegate.declaration = AnyText();
  delegate.flags = Flags();
  delegate.attributes = Attributes(delegate.attributeCount, true);
}

void RecordBuilder::Fill(ConstantDefinition &constant) {
  constant.declaration = AnyText();
  constant.attributes = Attributes(constant.attributeCount, true);
}

HostEnumWords EnumWords(const EnumDefinition &enumeration) {
  HostEnumWords words{};
  std::memcpy(&words.name, enumeration.hostOwned1, sizeof enumeration.hostOwned1);
  std::memcpy(&words.fields, enumeration.hostOwned2, sizeof enumeration.hostOwned2);
  return words;
}

void RecordBuilder::Fill(EnumDefinition &enumeration) {
  auto fill = [this](auto &element) { Fill(element); };
  HostEnumWords words{};
  words.name = AnyText();
  words.type = AnyText();
  words.fields = List<Text>(words.fieldCount, fill, true);
  words.attributes = Attributes(words.attributeCount, true);
  std::memcpy(enumeration.hostOwned1, &words.name, sizeof enumeration.hostOwned1);
  std::memcpy(enumeration.hostOwned2, &words.fields, sizeof enumeration.hostOwned2);
  enumeration.flags = Flags();
  enumeration.padding = input_.ConsumeIntegral<std::uint32_t>();
}

void RecordBuilder::Fill(HostStructure &structure) {
  auto fill = [this](auto &element) { Fill(element); };
  structure.name = AnyText();
  structure.flags = Flags();
  structure.padding = input_.ConsumeIntegral<std::uint32_t>();
  structure.fields = List<Text>(structure.fieldCount, fill, true);
  structure.attributes = Attributes(structure.attributeCount, true);
}

void RecordBuilder::Fill(Text &text) { text = AnyText(); }

Text RecordBuilder::QuietText() {
  if (quietText_ == nullptr) quietText_ = Copy("performClick");
  return quietText_;
}

void RecordBuilder::Quiet(MethodDefinition &method) {
  method = {.function = &fuzz::Function,
            .setterFunction = nullptr,
            .declaration = QuietText(),
            .flags = 0,
            .padding = 0,
            .attributeCount = 0,
            .attributes = nullptr};
}

void RecordBuilder::Quiet(PropertyDefinition &property) {
  property = {.group = nullptr,
              .name = QuietText(),
              .type = QuietText(),
              .flags = 0,
              .padding = 0,
              .getter = &fuzz::Function,
              .setter = nullptr,
              .offset = 0,
              .editor = nullptr,
              .enumCount = 0,
              .enums = nullptr,
              .attributeCount = 0,
              .attributes = nullptr};
}

void RecordBuilder::Quiet(EventDefinition &event) {
  event = {.declaration = QuietText(),
           .flags = 0,
           .padding = 0,
           .attributeCount = 0,
           .attributes = nullptr};
}

void RecordBuilder::Quiet(DelegateDefinition &delegate) {
  // A delegate without flags is reported.
  delegate = {.declaration = QuietText(),
              .flags = 0x4,
              .padding = 0,
              .attributeCount = 0,
              .attributes = nullptr};
}

void RecordBuilder::Quiet(ConstantDefinition &constant) {
  constant = {.declaration = QuietText(),
              .reserved1 = nullptr,
              .reserved2 = nullptr,
              .attributeCount = 0,
              .attributes = nullptr};
}

void RecordBuilder::Quiet(AttributeDefinition &attribute) {
  attribute = {.name = QuietText(), .value = QuietText()};
}

void RecordBuilder::Quiet(EnumDefinition &enumeration) { enumeration = EnumDefinition{}; }
void RecordBuilder::Quiet(HostStructure &structure) { structure = HostStructure{}; }
void RecordBuilder::Quiet(Text &text) { text = QuietText(); }

ClassDefinition *RecordBuilder::Class() {
  auto *d = Block<ClassDefinition>(1);
  d->version = input_.ConsumeBool() ? 15 : input_.ConsumeIntegral<std::int32_t>();
  d->padding1 = input_.ConsumeIntegral<std::uint32_t>();
  d->name = AnyText();
  d->superName = AnyText();
  d->dataSize = input_.ConsumeBool() ? input_.ConsumeIntegralInRange<std::int64_t>(0, 64)
                                     : input_.ConsumeIntegral<std::int64_t>();
  d->forSystemUse = input_.ConsumeBool() ? 0 : input_.ConsumeIntegral<std::int64_t>();
  auto fill = [this](auto &element) { Fill(element); };
  d->properties = List<PropertyDefinition>(d->propertyCount, fill, false);
  d->methods = List<MethodDefinition>(d->methodCount, fill, false);
  d->events = List<EventDefinition>(d->eventCount, fill, false);
  d->eventInstances = OpaqueList<EventInstanceDefinition>(d->eventInstanceCount);
  d->attributes = Attributes(d->attributeCount, false);
  d->constants = List<ConstantDefinition>(d->constantCount, fill, false);
  d->flags = Flags();
  d->padding2 = input_.ConsumeIntegral<std::uint32_t>();
  d->sharedProperties = List<PropertyDefinition>(d->sharedPropertyCount, fill, false);
  d->sharedMethods = List<MethodDefinition>(d->sharedMethodCount, fill, false);
  d->delegates = List<DelegateDefinition>(d->delegateCount, fill, false);
  d->enums = List<EnumDefinition>(d->enumCount, fill, false);  // the host walks them
  return d;
}

ModuleDefinition *RecordBuilder::Module() {
  auto *d = Block<ModuleDefinition>(1);
  d->version = input_.ConsumeBool() ? 15 : input_.ConsumeIntegral<std::int32_t>();
  d->padding1 = input_.ConsumeIntegral<std::uint32_t>();
  d->name = AnyText();
  auto fill = [this](auto &element) { Fill(element); };
  d->methods = List<MethodDefinition>(d->methodCount, fill, false);
  d->constants = List<ConstantDefinition>(d->constantCount, fill, false);
  d->properties = List<PropertyDefinition>(d->propertyCount, fill, false);
  d->structures = reinterpret_cast<StructureDefinition *>(
      List<HostStructure>(d->structureCount, fill, false));  // the host walks them
  d->enums = List<EnumDefinition>(d->enumCount, fill, false);
  d->attributes = Attributes(d->attributeCount, false);
  d->delegates = List<DelegateDefinition>(d->delegateCount, fill, false);
  d->flags = input_.ConsumeBool() ? 0 : Flags();
  d->padding2 = input_.ConsumeIntegral<std::uint32_t>();
  return d;
}

}  // namespace zrk::fuzz

// The checks of member lists, shared by the record checks.  A list longer
// than kMemberCheckLimit is reported and not walked; otherwise every member
// is visited in array order, whatever was reported for the one before.  No
// element of an absent array is read.
#include "core/ascii_text.h"
#include "core/check_rules.h"
#include "core/checks.h"
#include "runtime/trace.h"

namespace zrk {

namespace {

// Properties of this type, in any letter case, need their own accessors.
constexpr const char kCustomAccessorType[] = "double";

// A standard accessor reads this many bytes at the offset, whatever the type.
constexpr std::int32_t kStandardValueAlignment = 4;

// Lines every kind of member shares; the first argument names the kind.
constexpr const char kCountOutOfRange[] = "Error: %s count out of range for %s: %d.";
constexpr const char kNilDeclaration[] = "Error: The %s %s.%d has nil declaration.";
constexpr const char kWrongAttributeCount[] =
    "Error: The %s %s.%s has the wrong attributeCount value: %d";

// The plug-in reads an offset's low 32 bits, sign-extended.
bool IsUnalignedOffset(std::int64_t offset) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(offset)) % kStandardValueAlignment !=
         0;
}

}  // namespace

void CheckAttributes(const char *owner, const char *label, const AttributeDefinition *attributes,
                     Count count) {
  if (count > kMemberCheckLimit) {
    ReportMessage("Error: attribute count out of range for %s.%s: %d.", TextOrNull(owner),
                  TextOrNull(label), Printed(count));
    count = 0;
  }
  if (attributes == nullptr || count == 0) return;
  for (Count i = 0; i < count; ++i) {
    const AttributeDefinition &a = attributes[i];
    if (a.name == nullptr)
      ReportMessage("Error: %s.%s has an attribute without name! Index: %d", TextOrNull(owner),
                    TextOrNull(label), Printed(i));
    if (a.value == nullptr)
      ReportMessage("Error: %s.%s has an attribute without value! Name: %s Index: %d",
                    TextOrNull(owner), TextOrNull(label), TextOrNull(a.name), Printed(i));
  }
}

void CheckMethods(const char *owner, const MethodDefinition *methods, Count count) {
  const char *const shownOwner = TextOrNull(owner);
  if (count > kMemberCheckLimit) {
    ReportMessage(kCountOutOfRange, "method", shownOwner, Printed(count));
    return;
  }
  // No element of an absent array has an address; index 0 stands for all.
  if (methods == nullptr) {
    if (count != 0) ReportMessage("Error: method %s.%d is NULL.", shownOwner, 0);
    return;
  }
  for (Count i = 0; i < count; ++i) {
    const MethodDefinition &m = methods[i];
    const char *const declaration = TextOrNull(m.declaration);
    if (m.declaration == nullptr) ReportMessage(kNilDeclaration, "method", shownOwner, Printed(i));
    if (m.function == nullptr)
      ReportMessage("Error: The method %s.%s has nil function.", shownOwner, declaration);
    if (FailsPairRule(m.attributes, m.attributeCount, kListLimit))
      ReportMessage(kWrongAttributeCount, "method", shownOwner, declaration,
                    Printed(m.attributeCount));
    CheckAttributes(owner, m.declaration, m.attributes, m.attributeCount);
  }
}

void CheckConstants(const char *owner, const ConstantDefinition *constants, Count count) {
  const char *const shownOwner = TextOrNull(owner);
  if (count > kMemberCheckLimit) {
    ReportMessage(kCountOutOfRange, "constant", shownOwner, Printed(count));
    return;
  }
  // No element of an absent array has an address; index 0 stands for all.
  if (constants == nullptr) {
    if (count != 0) ReportMessage("Error: Constant %s.%d is NULL.", shownOwner, 0);
    return;
  }
  for (Count i = 0; i < count; ++i) {
    const ConstantDefinition &c = constants[i];
    const char *const declaration = TextOrNull(c.declaration);
    if (c.declaration == nullptr)
      ReportMessage(kNilDeclaration, "constant", shownOwner, Printed(i));
    if (FailsPairRule(c.attributes, c.attributeCount, kListLimit))
      ReportMessage(kWrongAttributeCount, "constant", shownOwner, declaration,
                    Printed(c.attributeCount));
    CheckAttributes(owner, c.declaration, c.attributes, c.attributeCount);
  }
}

void CheckEvents(const char *owner, const EventDefinition *events, Count count) {
  const char *const shownOwner = TextOrNull(owner);
  if (count > kMemberCheckLimit) {
    ReportMessage(kCountOutOfRange, "event", shownOwner, Printed(count));
    return;
  }
  // The record check has reported an absent array already.
  if (events == nullptr) return;
  for (Count i = 0; i < count; ++i) {
    const EventDefinition &e = events[i];
    const char *const declaration = TextOrNull(e.declaration);
    if (e.declaration == nullptr) ReportMessage(kNilDeclaration, "event", shownOwner, Printed(i));
    if (FailsPairRule(e.attributes, e.attributeCount, kListLimit))
      ReportMessage(kWrongAttributeCount, "event", shownOwner, declaration,
                    Printed(e.attributeCount));
    CheckAttributes(owner, e.declaration, e.attributes, e.attributeCount);
  }
}

void CheckDelegates(const char *owner, const DelegateDefinition *delegates, Count count) {
  const char *const shownOwner = TextOrNull(owner);
  if (count > kMemberCheckLimit) {
    ReportMessage(kCountOutOfRange, "delegate", shownOwner, Printed(count));
    return;
  }
  // The record check has reported an absent array already.
  if (delegates == nullptr) return;
  for (Count i = 0; i < count; ++i) {
    const DelegateDefinition &d = delegates[i];
    const char *const declaration = TextOrNull(d.declaration);
    if (d.declaration == nullptr)
      ReportMessage(kNilDeclaration, "delegate", shownOwner, Printed(i));
    if (d.flags == 0)
      ReportMessage("Warning: The delegate %s.%s has 0 for flags.", shownOwner, declaration);
    if (FailsPairRule(d.attributes, d.attributeCount, kListLimit))
      ReportMessage(kWrongAttributeCount, "delegate", shownOwner, declaration,
                    Printed(d.attributeCount));
    CheckAttributes(owner, d.declaration, d.attributes, d.attributeCount);
  }
}

void CheckProperties(const char *owner, const PropertyDefinition *properties, Count count) {
  const char *const shownOwner = TextOrNull(owner);
  if (count > kMemberCheckLimit) {
    ReportMessage(kCountOutOfRange, "property", shownOwner, Printed(count));
    return;
  }
  // The record check has reported an absent array already.
  if (properties == nullptr) return;
  for (Count i = 0; i < count; ++i) {
    const PropertyDefinition &p = properties[i];
    const char *const name = TextOrNull(p.name);
    if (p.name == nullptr)
      ReportMessage("Error: The property %s.%d has nil name.", shownOwner, Printed(i));
    if (p.getter == nullptr)
      ReportMessage("Error: The property %s.%s has nil getter.", shownOwner, name);
    if (p.type == nullptr) {
      ReportMessage("Error: The property %s.%d has nil type.", shownOwner, Printed(i));
    } else {
      // Each standard accessor is judged on its own: both may report the offset.
      const bool customType = EqualsIgnoringCase(p.type, kCustomAccessorType);
      if (IsStandardAccessor(p.getter)) {
        if (customType)
          ReportMessage("Error: The property %s.%s needs custom getter.", shownOwner, name);
        else if (IsUnalignedOffset(p.offset))
          ReportMessage("Error: The property %s.%s has unaligned offset %d.", shownOwner, name,
                        Printed(p.offset));
      }
      if (IsStandardAccessor(p.setter)) {
        if (customType)
          ReportMessage("Error: The property %s.%s needs custom setter.", shownOwner, name);
        else if (IsUnalignedOffset(p.offset))
          ReportMessage("Error: The property %s.%s has unaligned offset %d.", shownOwner, name,
                        Printed(p.offset));
      }
    }
    if (p.editor != nullptr)
      ReportMessage("Error: The property %s.%s has editor.", shownOwner, name);
    if (FailsPairRule(p.enums, p.enumCount, kListLimit))
      ReportMessage("Error: The property %s.%s has wrong enumCount: %d", shownOwner, name,
                    Printed(p.enumCount));
    if (FailsPairRule(p.attributes, p.attributeCount, kListLimit))
      ReportMessage("Error: The property %s.%s has attributes: %d", shownOwner, name,
                    Printed(p.attributeCount));
    CheckAttributes(owner, p.name, p.attributes, p.attributeCount);
  }
}

}  // namespace zrk

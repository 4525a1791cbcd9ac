// The four class records and the shared "Debugging" record, field by
// field, against tables written from the classes' published members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/debugging_property.h"
#include "core/plugin_state.h"
#include "runtime/trace.h"

namespace zrk {
namespace {

// One expected property. Its position in the list matters, because the records are compared index
// by index.
struct PropertyRow {
  const char *name;
  const char *type;
  bool settable;  // false: read-only, no setter
};

// One expected method, given by its full declaration text. Overloads share a name, so that text
// and the position tell them apart.
struct MethodRow {
  const char *declaration;
  bool accessorPair;  // a setter function beside the function
};

// What one class record should hold. The tests below walk these rows and reach the real record
// through the pointer, so a new class needs only a new row here to be covered by them.
struct ClassRow {
  ClassDefinition *record;
  const char *name;
  const char *superName;
  // Concerns the constructor field of the record, not the declared Constructor methods:
  // NSSegmentedControlZRK lists three of those and still has false here.
  bool classConstructor;
  // One value for the whole class, compared with the group of each of its properties. It has no
  // effect for a class without properties.
  const char *propertyGroup;  // "" in NSControlZRK, absent elsewhere
  std::vector<PropertyRow> properties;
  std::vector<MethodRow> methods;
  std::vector<const char *> events;
  std::vector<const char *> constants;
  // True where the record should point to the shared DebuggingProperty; otherwise its shared list
  // must be absent.
  bool debuggingProperty;
};

const std::vector<ClassRow> &ExpectedClasses() {
  // Built once, on the first call, and then shared by the tests. The texts are compared exactly,
  // letter case included, so "Integer" and "integer" are different entries, and the lists follow
  // the order of the records.
  static const std::vector<ClassRow> classes = {
      {.record = &NSControlZRKClass,
       .name = "NSControlZRK",
       .superName = "NSViewZRK",
       .classConstructor = true,
       .propertyGroup = "",
       .properties = {{"controlSize", "Integer", true},
                      {"refusesFirstResponder", "Boolean", true},
                      {"baseWritingDirection", "Integer", true},
                      {"stringValue", "String", true},
                      {"tag", "Integer", true},
                      {"selectedTag", "Integer", false},
                      {"integerValue", "Integer", true},
                      {"intValue", "Integer", true},
                      {"doubleValue", "Double", true},
                      {"isContinuous", "Boolean", true},
                      {"isEnabled", "Boolean", true},
                      {"ignoresMultiClick", "Boolean", true},
                      {"alignment", "Integer", true},
                      {"attributedStringValue", "NSAttributedStringZRK", true},
                      {"font", "NSFontZRK", true},
                      {"cell", "Variant", true},
                      {"ActionSelector", "String", true},
                      {"selectedCell", "NSCellZRK", false},
                      {"currentEditor", "NSTextZRK", false}},
       .methods = {{"EnableEvents", false},
                   {"Destructor", false},
                   {"ConnectActionEvent", false},
                   {"performClick", false},
                   {"selectCell(Cell as NSCellZRK)", false},
                   {"Constructor", false},
                   {"Constructor(Handle as Integer)", false},
                   {"Constructor(left as double, top as double, width as double, height as double)",
                    false},
                   {"validateEditing", false},
                   {"setNeedsDisplay", false},
                   {"sizeToFit", false},
                   {"calcSize", false}},
       .events =
           {"Action", "textShouldBeginEditing(fieldEditor as NSTextZRK) as boolean",
            "textShouldEndEditing(fieldEditor as NSTextZRK) as boolean",
            "TextDidBeginEditing(fieldEditor as NSTextZRK, notification as NSNotificationZRK)",
            "TextDidEndEditing(fieldEditor as NSTextZRK, notification as NSNotificationZRK)",
            "TextDidChange(fieldEditor as NSTextZRK, notification as NSNotificationZRK)"},
       .constants = {"ControlSizeRegular = 0", "ControlSizeSmall = 1", "ControlSizeMini = 2",
                     "ControlSizeLarge = 3"},
       .debuggingProperty = true},
      {.record = &NSPathControlZRKClass,
       .name = "NSPathControlZRK",
       .superName = "NSControlZRK",
       .classConstructor = true,
       .propertyGroup = nullptr,
       .properties = {},
       .methods = {{"clickedPathComponentCell as NSPathComponentCellZRK", false},
                   {"pathComponentCells as NSPathComponentCellZRK()", false},
                   {"setPathComponentCells(cells() as NSPathComponentCellZRK)", false},
                   {"setDraggingSourceOperationMask(mask as integer, local as boolean)", false},
                   {"Constructor", false},
                   {"Constructor(Handle as Integer)", false},
                   {"Constructor(left as double, top as double, width as double, height as double)",
                    false},
                   {"backgroundColor as NSColorZRK", true},
                   {"menu as NSMenuZRK", true},
                   {"URL as string", true},
                   {"pathStyle as integer", true},
                   {"File as folderitem", true}},
       .events = {"DoubleClick"},
       .constants = {"NSPathStyleStandard = 0", "NSPathStyleNavigationBar = 1",
                     "NSPathStylePopUp = 2"},
       .debuggingProperty = false},
      {.record = &NSPathComponentCellZRKClass,
       .name = "NSPathComponentCellZRK",
       .superName = "NSTextFieldCellZRK",
       .classConstructor = false,
       .propertyGroup = nullptr,
       .properties = {},
       .methods = {{"Constructor(text as string)", false},
                   {"URL as string", true},
                   {"File as folderitem", true},
                   {"Image as NSImageZRK", true}},
       .events = {},
       .constants = {},
       .debuggingProperty = false},
      {.record = &NSSegmentedControlZRKClass,
       .name = "NSSegmentedControlZRK",
       .superName = "NSControlZRK",
       .classConstructor = false,
       .propertyGroup = nullptr,
       .properties = {{"cellTrackingMode", "Integer", true},
                      {"trackingMode", "Integer", true},
                      {"springLoaded", "Boolean", true},
                      {"segmentCount", "Integer", true},
                      {"selectedSegment", "Integer", true},
                      {"segmentStyle", "Integer", true},
                      {"doubleValueForSelectedSegment", "Double", false}},
       .methods = {{"makeNextSegmentKey", false},
                   {"makePreviousSegmentKey", false},
                   {"Constructor", false},
                   {"Constructor(Handle as Integer)", false},
                   {"Constructor(left as double, top as double, width as double, height as double)",
                    false},
                   {"selectSegmentWithTag(Tag as integer) as Boolean", false},
                   {"isEnabledForSegment(segment as integer) as Boolean", true},
                   {"isSelectedForSegment(segment as integer) as Boolean", true},
                   {"menuForSegment(segment as integer) as NSMenuZRK", true},
                   {"labelForSegment(segment as integer) as string", true},
                   {"widthForSegment(segment as integer) as double", true},
                   {"imageForSegment(segment as integer) as NSImageZRK", true},
                   {"imageScalingForSegment(segment as integer) as integer", true},
                   {"tagForSegment(segment as integer) as integer", true},
                   {"ToolTipForSegment(segment as integer) as string", true}},
       .events = {},
       .constants = {"NSSegmentStyleAutomatic = 0", "NSSegmentStyleRounded = 1",
                     "NSSegmentStyleRoundRect = 2", "NSSegmentStyleTexturedSquare = 4",
                     "NSSegmentStyleSmallSquare = 6", "NSImageScaleProportionallyDown = 0",
                     "NSImageScaleAxesIndependently = 1", "NSImageScaleNone = 2",
                     "NSImageScaleProportionallyUpOrDown = 3",
                     "NSSegmentSwitchTrackingSelectOne = 0", "NSSegmentSwitchTrackingSelectAny = 1",
                     "NSSegmentSwitchTrackingMomentary = 2",
                     "NSSegmentSwitchTrackingMomentaryAccelerator = 3"},
       .debuggingProperty = false},
  };
  return classes;
}

// The records as at load: an earlier start-up in this process stamped them.
class CatalogRecords : public ::testing::Test {
 protected:
  void SetUp() override { ResetPluginStateForTesting(); }
};

// Makes a null pointer comparable, since building a std::string from null is undefined. Null
// becomes "(absent)" while "" stays empty, so an absent text and an empty one do not compare
// equal.
std::string Text(const char *text) { return text != nullptr ? text : "(absent)"; }

// Covers the scalar fields, the lists that must be absent in all the classes, and the shared
// property. The other lists have tests of their own below.
TEST_F(CatalogRecords, ClassFieldsAsDeclared) {
  for (const ClassRow &expected : ExpectedClasses()) {
    SCOPED_TRACE(expected.name);
    const ClassDefinition &record = *expected.record;
    EXPECT_EQ(record.version, 15);
    EXPECT_EQ(Text(record.name), expected.name);
    EXPECT_EQ(Text(record.superName), expected.superName);
    EXPECT_EQ(record.dataSize, 0);
    EXPECT_EQ(record.forSystemUse, 0);
    // Only presence is compared, as the table holds a flag and not the function itself.
    EXPECT_EQ(record.constructor != nullptr, expected.classConstructor);
    EXPECT_EQ(record.reserved1, nullptr);
    EXPECT_EQ(record.reserved2, nullptr);
    EXPECT_EQ(record.flags, 0x200U);
    EXPECT_EQ(record.padding1, 0U);
    EXPECT_EQ(record.padding2, 0U);
    EXPECT_EQ(record.eventInstances, nullptr);
    EXPECT_EQ(record.eventInstanceCount, 0U);
    EXPECT_EQ(record.attributes, nullptr);
    EXPECT_EQ(record.attributeCount, 0U);
    EXPECT_EQ(record.sharedMethods, nullptr);
    EXPECT_EQ(record.sharedMethodCount, 0U);
    EXPECT_EQ(record.delegates, nullptr);
    EXPECT_EQ(record.delegateCount, 0U);
    EXPECT_EQ(record.enums, nullptr);
    EXPECT_EQ(record.enumCount, 0U);
    if (expected.debuggingProperty) {
      // Compares addresses, so a copy of the property with equal fields would fail.
      EXPECT_EQ(record.sharedProperties, &DebuggingProperty) << "shared by reference";
      EXPECT_EQ(record.sharedPropertyCount, 1U);
    } else {
      EXPECT_EQ(record.sharedProperties, nullptr);
      EXPECT_EQ(record.sharedPropertyCount, 0U);
    }
  }
}

// An empty list is an absent array with a count of 0.
template <typename Element>
void ExpectList(const Element *array, Count count, std::size_t expected) {
  // Checks the count and the pointer separately. For 12 expected elements the count must be 12 and
  // the array present; for 0 a non-null array fails even if its count is 0. Both checks are
  // non-fatal, so a caller has to guard its own indexing.
  EXPECT_EQ(count, expected);
  EXPECT_EQ(array != nullptr, expected != 0);
}

TEST_F(CatalogRecords, PropertiesInOrder) {
  for (const ClassRow &expected : ExpectedClasses()) {
    SCOPED_TRACE(expected.name);
    const ClassDefinition &record = *expected.record;
    ExpectList(record.properties, record.propertyCount, expected.properties.size());
    // The mismatch is already recorded. Skipping the class keeps the loop below from reading past
    // the end of a shorter array, and the remaining classes are still checked.
    if (record.propertyCount != expected.properties.size()) continue;
    for (std::size_t i = 0; i < expected.properties.size(); ++i) {
      const PropertyDefinition &property = record.properties[i];
      const PropertyRow &row = expected.properties[i];
      // Nested inside the class trace, so a failure names both the class and the property.
      SCOPED_TRACE(row.name);
      EXPECT_EQ(Text(property.name), row.name);
      EXPECT_EQ(Text(property.type), row.type);
      // Both sides go through Text, so the "" of NSControlZRK does not match a null group, nor the
      // other way round.
      EXPECT_EQ(Text(property.group), Text(expected.propertyGroup));
      EXPECT_EQ(property.flags, 0x202U);
      EXPECT_EQ(property.padding, 0U);
      EXPECT_NE(property.getter, nullptr);
      // A getter must be present and must also not be one that IsStandardAccessor recognises, so
      // both checks are needed.
      EXPECT_FALSE(IsStandardAccessor(property.getter));
      EXPECT_EQ(property.setter != nullptr, row.settable);
      // Runs for read-only properties too, where the setter is null, so IsStandardAccessor must
      // answer false for null.
      EXPECT_FALSE(IsStandardAccessor(property.setter));
      EXPECT_EQ(property.offset, 0);
      EXPECT_EQ(property.editor, nullptr);
      // With 0 expected, this demands a null array as well as a zero count.
      ExpectList(property.enums, property.enumCount, 0);
      ExpectList(property.attributes, property.attributeCount, 0);
    }
  }
}

TEST_F(CatalogRecords, MethodsInOrder) {
  for (const ClassRow &expected : ExpectedClasses()) {
    SCOPED_TRACE(expected.name);
    const ClassDefinition &record = *expected.record;
    ExpectList(record.methods, record.methodCount, expected.methods.size());
    // As for the properties, a differing count skips the class before anything is indexed.
    if (record.methodCount != expected.methods.size()) continue;
    for (std::size_t i = 0; i < expected.methods.size(); ++i) {
      const MethodDefinition &method = record.methods[i];
      const MethodRow &row = expected.methods[i];
      SCOPED_TRACE(row.declaration);
      // The whole text is compared, so a changed parameter name, type or result shows up here and
      // not just a changed method name.
      EXPECT_EQ(Text(method.declaration), row.declaration);
      EXPECT_NE(method.function, nullptr);
      // An accessor pair has one declaration for both functions: "File as folderitem" is a single
      // row whose record needs a setter beside the function. A plain method must leave the setter
      // null.
      EXPECT_EQ(method.setterFunction != nullptr, row.accessorPair);
      EXPECT_EQ(method.flags, 0x200U);
      EXPECT_EQ(method.padding, 0U);
      ExpectList(method.attributes, method.attributeCount, 0);
    }
  }
}

TEST_F(CatalogRecords, EventsAndConstantsInOrder) {
  for (const ClassRow &expected : ExpectedClasses()) {
    SCOPED_TRACE(expected.name);
    const ClassDefinition &record = *expected.record;
    ExpectList(record.events, record.eventCount, expected.events.size());
    // Stops at the shorter of the two lists, so a wrong count does not hide the rest. With 6
    // events expected and 5 in the record, the count fails above and the first 5 are still
    // compared.
    for (std::size_t i = 0; i < expected.events.size() && i < record.eventCount; ++i) {
      const EventDefinition &event = record.events[i];
      EXPECT_EQ(Text(event.declaration), expected.events[i]);
      EXPECT_EQ(event.flags, 0U);
      ExpectList(event.attributes, event.attributeCount, 0);
    }
    ExpectList(record.constants, record.constantCount, expected.constants.size());
    for (std::size_t i = 0; i < expected.constants.size() && i < record.constantCount; ++i) {
      const ConstantDefinition &constant = record.constants[i];
      // Name and number are one text, so a wrong number fails as a text mismatch. The numbers need
      // not follow the position: "NSSegmentStyleTexturedSquare = 4" is the fourth entry, at index
      // 3.
      EXPECT_EQ(Text(constant.declaration), expected.constants[i]);
      EXPECT_EQ(constant.reserved1, nullptr);
      EXPECT_EQ(constant.reserved2, nullptr);
      ExpectList(constant.attributes, constant.attributeCount, 0);
    }
  }
}

// Checks the contents of the property once, directly. The class test needs only to show that
// NSControlZRK points to this same object.
TEST_F(CatalogRecords, DebuggingIsHiddenSharedBoolean) {
  const PropertyDefinition &property = DebuggingProperty;
  // Absent here, unlike the properties of NSControlZRK itself, whose group is an empty text.
  EXPECT_EQ(property.group, nullptr);
  EXPECT_EQ(Text(property.name), "Debugging");
  EXPECT_EQ(Text(property.type), "Boolean");
  EXPECT_EQ(property.flags, 0x26U);
  // The record stores functions under one common pointer type, so the real ones are cast to it
  // before their addresses are compared.
  EXPECT_EQ(property.getter, reinterpret_cast<AnyFunction>(GetDebugging));
  EXPECT_EQ(property.setter, reinterpret_cast<AnyFunction>(SetDebugging));
  EXPECT_EQ(property.offset, 0);
  EXPECT_EQ(property.editor, nullptr);
  ExpectList(property.enums, property.enumCount, 0);
  // Fatal, like the null check after it, because the lines below read the first attribute and must
  // not run without one.
  ASSERT_EQ(property.attributeCount, 1U);
  ASSERT_NE(property.attributes, nullptr);
  EXPECT_EQ(Text(property.attributes[0].name), "Hidden");
  // Has to come before the next line, which builds a std::string straight from the pointer and
  // would be undefined for null.
  ASSERT_NE(property.attributes[0].value, nullptr) << "the empty text, not an absent one";
  EXPECT_EQ(std::string(property.attributes[0].value), "");
}

}  // namespace
}  // namespace zrk

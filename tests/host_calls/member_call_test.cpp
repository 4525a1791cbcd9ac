// Every call shape against the test plug-in: each function writes what it
// received and answers with a value that depends on it, so a value in the
// wrong register, of the wrong width or in the wrong place fails.
#include "host/lib/calls/member_call.h"

#include <gtest/gtest.h>

#include "host/lib/emulator.h"
#include "host/lib/platform/debug_channel.h"
#include "host/lib/records/received_members.h"
#include "host/lib/scripts/scenario_script_format.h"
#include "tests/host_calls/probe_fixture.h"

namespace zrk::host {
namespace {

Value B(unsigned char v) { return Value(std::in_place_index<0>, v); }
Value I(std::int64_t v) { return Value(std::in_place_index<1>, v); }
Value D(double v) { return Value(std::in_place_index<2>, v); }
Value H(void *v) { return Value(std::in_place_index<3>, v); }

class ProbeCalls : public ProbePluginTest {
 protected:
  void SetUp() override {
    ProbePluginTest::SetUp();
    if (HasFatalFailure()) return;
    members_ = ReadReceivedMembers(Registrations());
    ASSERT_TRUE(members_.problems.empty());
    instance_ = NewObject("ProbeZRK");  // handle #1
    ClearDebugMessages();
  }

  const ReceivedMethod &Method(const std::vector<ReceivedMethod> &methods, const char *text) {
    for (const ReceivedMethod &m : methods) {
      if (m.text == text) return m;
    }
    ADD_FAILURE() << "no method " << text;
    return methods.front();
  }
  const ReceivedProperty &Property(const std::vector<ReceivedProperty> &properties,
                                   const char *name) {
    for (const ReceivedProperty &p : properties) {
      if (p.name == name) return p;
    }
    ADD_FAILURE() << "no property " << name;
    return properties.front();
  }
  const ReceivedClass &Probe() { return *members_.FindClass("ProbeZRK"); }

  // Calls and returns the result; the one channel line it wrote goes to `line`.
  std::optional<Value> Call(MemberFunction function, const CallShape &shape,
                            const std::vector<Value> &arguments, std::string &line) {
    ClearDebugMessages();
    const Result<CallOutcome> result = CallMember(function, shape, arguments);
    EXPECT_TRUE(result) << result.Error();
    const std::vector<std::string> lines = DebugMessages();
    line = lines.size() == 1 ? ShowHandlesIn(lines.front())
                             : "(" + std::to_string(lines.size()) + " lines)";
    return result ? result->value : std::nullopt;
  }

  ReceivedMembers members_;
  void *instance_ = nullptr;
};

struct MethodCase {
  const char *declaration;
  std::vector<Value> arguments;  // after the instance
  std::optional<Value> result;
  const char *line;
};

TEST_F(ProbeCalls, InstanceMethodsGetTheInstanceFirstAndAnswerInTheirChannel) {
  const MethodCase cases[] = {
      {"Ping", {}, std::nullopt, "probe: Ping <#1>"},
      {"Echo(n as Integer) as Integer", {I(-41)}, I(-122), "probe: Echo <#1> -41"},
      {"Echo(n as Integer) as Integer",
       {I(INT64_C(1) << 40)},
       I((INT64_C(3) << 40) + 1),
       "probe: Echo <#1> 1099511627776"},
      {"Half(x as Double) as Double", {D(-0.25)}, D(-0.125), "probe: Half <#1> -0.250"},
      {"Flip(flag as Boolean) as Boolean", {B(1)}, B(0), "probe: Flip <#1> 1"},
      {"Flip(flag as Boolean) as Boolean", {B(0)}, B(1), "probe: Flip <#1> 0"},
      {"Myself as ProbeZRK", {}, H(instance_), "probe: Myself <#1>"},
      {"Mix(n as Integer, x as Double, flag as Boolean) as Double",
       {I(-3), D(1.25), B(1)},
       D(-1.5),
       "probe: Mix <#1> -3 1.250 1"},
      {"Mark(mask as integer, local as boolean)",
       {I(255), B(1)},
       std::nullopt,
       "probe: Mark <#1> mask 255 local 1"},
      {"TakeCells(cells() as ProbeZRK)", {H(nullptr)}, std::nullopt, "probe: TakeCells <#1> <nil>"},
      {"Constructor(left as double, top as double, width as double, height as double)",
       {D(1.5), D(-2), D(30.5), D(0.25)},
       std::nullopt,
       "probe: Constructor <#1> frame 1.500 -2.000 30.500 0.250"},
      {"Weight(index as Integer) as Double", {I(3)}, D(3.0), "probe: Weight <#1> 3"},
  };
  for (const MethodCase &c : cases) {
    SCOPED_TRACE(c.declaration);
    const ReceivedMethod &m = Method(Probe().methods, c.declaration);
    std::vector<Value> arguments{H(instance_)};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    std::string line;
    EXPECT_EQ(Call(m.function, MethodShape(m.declaration, true), arguments, line), c.result);
    EXPECT_EQ(line, c.line);
  }
}

TEST_F(ProbeCalls, AccessorPairsReadWithTheParametersAndWriteTheValueLast) {
  const ReceivedMethod &weight = Method(Probe().methods, "Weight(index as Integer) as Double");
  const std::optional<CallShape> setter = AccessorSetterShape(weight.declaration, true);
  ASSERT_TRUE(setter);
  std::string line;
  EXPECT_EQ(Call(weight.setter, *setter, {H(instance_), I(2), D(1.25)}, line), std::nullopt);
  EXPECT_EQ(line, "probe: Weight <#1> 2 = 1.250");
  EXPECT_EQ(
      Call(weight.function, MethodShape(weight.declaration, true), {H(instance_), I(2)}, line),
      D(3.25));

  const ReceivedMethod &enabled = Method(Probe().methods, "Enabled as Boolean");
  Call(enabled.setter, *AccessorSetterShape(enabled.declaration, true), {H(instance_), B(1)}, line);
  EXPECT_EQ(line, "probe: Enabled <#1> = 1");
  EXPECT_EQ(Call(enabled.function, MethodShape(enabled.declaration, true), {H(instance_)}, line),
            B(1));
  // Without a result type there is no value to assign.
  EXPECT_FALSE(AccessorSetterShape(Method(Probe().methods, "Ping").declaration, true));
}

TEST_F(ProbeCalls, PropertiesInEveryChannel) {
  struct Case {
    const char *name;
    Value assigned;
    const char *setLine;
  };
  const Case cases[] = {
      {"Count", I(-9), "probe: set Count <#1> -9"},
      {"Ratio", D(0.125), "probe: set Ratio <#1> 0.125"},
      {"Visible", B(1), "probe: set Visible <#1> 1"},
      {"Partner", H(instance_), "probe: set Partner <#1> <#1>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const ReceivedProperty &p = Property(Probe().properties, c.name);
    std::string line;
    Call(p.setter.function, PropertySetterShape(p.valueType, true),
         {H(instance_), I(p.param), c.assigned}, line);
    EXPECT_EQ(line, c.setLine);
    EXPECT_EQ(Call(p.getter.function, PropertyGetterShape(p.valueType, true),
                   {H(instance_), I(p.param)}, line),
              c.assigned);
    EXPECT_EQ(line, std::string("probe: get ") + c.name + " <#1>");
  }
  EXPECT_EQ(Property(Probe().properties, "Title").setter.function, nullptr);
}

TEST_F(ProbeCalls, SharedAndModuleMembersTakeNoInstance) {
  std::string line;
  const ReceivedProperty &level = Property(Probe().sharedProperties, "Level");
  Call(level.setter.function, PropertySetterShape(level.valueType, false), {I(12)}, line);
  EXPECT_EQ(line, "probe: set Level 12");
  EXPECT_EQ(Call(level.getter.function, PropertyGetterShape(level.valueType, false), {}, line),
            I(12));

  const ReceivedMethod &sum =
      Method(Probe().sharedMethods, "Sum(a as Integer, b as Integer) as Integer");
  EXPECT_EQ(Call(sum.function, MethodShape(sum.declaration, false), {I(40), I(2)}, line), I(42));
  EXPECT_EQ(line, "probe: Sum 40 2");
  const ReceivedMethod &scale =
      Method(Probe().sharedMethods, "Scale(x as Double, factor as Integer) as Double");
  EXPECT_EQ(Call(scale.function, MethodShape(scale.declaration, false), {D(1.5), I(4)}, line),
            D(6.0));

  // Module methods: the extends object first, the assigned value last.
  const ReceivedModule &module = *members_.FindModule("ProbeModuleZRK");
  void *control = NewObject("Control");  // #2
  const ReceivedMethod &twice =
      Method(module.methods, "Twice(extends ref as Control, n as Integer) as Integer");
  EXPECT_EQ(Call(twice.function, MethodShape(twice.declaration, false), {H(control), I(21)}, line),
            I(42));
  EXPECT_EQ(line, "probe: Twice <#2> 21");
  const ReceivedMethod &tint =
      Method(module.methods, "Tint(extends ref as Control, assigns value as Double)");
  Call(tint.function, MethodShape(tint.declaration, false), {H(control), D(0.5)}, line);
  EXPECT_EQ(line, "probe: Tint of <#2> = 0.500");
}

TEST(CallShapes, TheRegisterTableReachesSixArguments) {
  const ArgumentType h{.type = ValueType::Object, .byRef = false};
  const ArgumentType s{.type = ValueType::Single, .byRef = false};
  EXPECT_TRUE(CanCall({.arguments = {}, .result = ValueType::Double}));
  EXPECT_TRUE(CanCall({.arguments = std::vector<ArgumentType>(6, s), .result = ValueType::Single}));
  EXPECT_FALSE(CanCall({.arguments = std::vector<ArgumentType>(7, h), .result = {}}));
}

void Untouched() { ADD_FAILURE() << "a refused call reached the function"; }

TEST(CallShapes, RefusedCallsSayWhyAndCallNothing) {
  const auto function = reinterpret_cast<MemberFunction>(&Untouched);
  const ArgumentType h{.type = ValueType::Object, .byRef = false};
  const CallShape shape{.arguments = {h, {.type = ValueType::Int64, .byRef = false}}, .result = {}};
  struct Case {
    MemberFunction function;
    CallShape shape;
    std::vector<Value> arguments;
    const char *error;
  };
  const Case cases[] = {
      {nullptr, shape, {H(nullptr), I(1)}, "the record has no function"},
      {function, shape, {H(nullptr)}, "expected 2 arguments, got 1"},
      {function, shape, {H(nullptr), D(1)}, "argument 2 is Double, the signature wants Integer"},
      {function,
       {.arguments = std::vector<ArgumentType>(7, h), .result = {}},
       std::vector<Value>(7, H(nullptr)),
       "7 arguments, more than the 6 the emulator can pass"},
  };
  for (const Case &c : cases) {
    const Result<CallOutcome> result = CallMember(c.function, c.shape, c.arguments);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Error(), c.error);
  }
}

TEST(ReceivedMembersLineage, StopsAtAForeignSuperClassAndNeverLoops) {
  ReceivedMembers members;
  members.classes.push_back({.name = "A", .superName = "B"});
  members.classes.push_back({.name = "B", .superName = "A"});
  members.classes.push_back({.name = "C", .superName = "ForeignViewZRK"});
  members.IndexNames();
  EXPECT_EQ(members.Lineage(members.classes[0]).size(), 2U);
  EXPECT_EQ(members.Lineage(members.classes[2]).size(), 1U);
}

}  // namespace
}  // namespace zrk::host

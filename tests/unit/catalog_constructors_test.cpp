// Creating the catalogue's objects against the emulated host: the three
// control classes refuse with a host exception after their trace lines,
// the component cell is created quietly, and the path control's cells
// come back as a new empty host array.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_member_calls.h"
#include "core/plugin_state.h"
#include "entries/host_entries.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/debug_channel.h"
#include "runtime/trace.h"

namespace zrk {
namespace {

const MethodDefinition *FindMethod(const ClassDefinition &record, const char *declaration) {
  for (Count i = 0; i < record.methodCount; ++i) {
    if (std::strcmp(record.methods[i].declaration, declaration) == 0) return &record.methods[i];
  }
  ADD_FAILURE() << record.name << " has no " << declaration;
  return nullptr;
}

constexpr const char *kDummy = "Constructor";
constexpr const char *kHandle = "Constructor(Handle as Integer)";
constexpr const char *kFrame =
    "Constructor(left as double, top as double, width as double, height as double)";

// Calls a constructor through the signature its declaration implies:
// the frame (1.5, -2, 30.5, 100), a handle of -1, or nothing.
void Construct(const ClassDefinition &record, const char *declaration, void *instance) {
  const MethodDefinition *method = FindMethod(record, declaration);
  if (method == nullptr) return;
  const test::Declaration parsed = test::ParseDeclaration(method->declaration);
  using test::Channel;
  if (parsed.parameters.empty()) {
    reinterpret_cast<void (*)(void *)>(method->function)(instance);
  } else if (parsed.parameters == std::vector<Channel>{Channel::Integer}) {
    reinterpret_cast<void (*)(void *, std::int64_t)>(method->function)(instance, -1);
  } else if (parsed.parameters == std::vector<Channel>(4, Channel::Double)) {
    reinterpret_cast<void (*)(void *, double, double, double, double)>(method->function)(
        instance, 1.5, -2.0, 30.5, 100.0);
  } else {
    ADD_FAILURE() << "unexpected constructor " << declaration;
  }
}

std::vector<std::string> ExpectedLines(const char *declaration, const void *instance) {
  const std::string frame = test::PointerLine("ConstructorFrame", instance);
  if (std::strcmp(declaration, kDummy) == 0) {
    return {"ZRK Debug: ConstructorDummy", frame,
            "ZRK Debug: left 0.000000",    "ZRK Debug: top 0.000000",
            "ZRK Debug: width 100.000000", "ZRK Debug: height 100.000000"};
  }
  if (std::strcmp(declaration, kHandle) == 0) {
    return {test::PointerLine("ConstructorHandle", instance), "ZRK Debug: handle -1"};
  }
  return {frame, "ZRK Debug: left 1.500000", "ZRK Debug: top -2.000000",
          "ZRK Debug: width 30.500000", "ZRK Debug: height 100.000000"};
}

class CatalogConstructors : public ::testing::Test {
 protected:
  void SetUp() override { UseHost(host::Scenario{}); }
  void TearDown() override {
    host::SetDebugMessageObserver({});
    ResetPluginStateForTesting();
  }

  static void UseHost(const host::Scenario &scenario) {
    ResetPluginStateForTesting();
    host::Reset(scenario);
    SetHostResolver(host::HostResolver());
  }

  // The one exception the call left, with everything given back.
  static void ExpectRaised(const char *className) {
    const auto raised = host::TakePendingException();
    ASSERT_TRUE(raised.has_value()) << "nothing raised";
    EXPECT_EQ(raised->className, className);
    const auto message = raised->Message();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->bytes, "NSView class is Mac only.");
    EXPECT_EQ(message->encoding, host::encoding::kUTF8);
    EXPECT_EQ(raised->ErrorNumber(), 0);
    EXPECT_FALSE(host::TakePendingException().has_value());
    EXPECT_TRUE(host::Faults().empty()) << "raised once";
    EXPECT_TRUE(host::HandlesBalanced()) << "every string and object released";
  }

  int instance_ = 0;
};

ClassDefinition *const kControls[] = {&NSControlZRKClass, &NSPathControlZRKClass,
                                      &NSSegmentedControlZRKClass};

TEST_F(CatalogConstructors, EveryControlConstructorTracesThenRaisesOnce) {
  for (ClassDefinition *record : kControls) {
    for (const char *declaration : {kDummy, kHandle, kFrame}) {
      for (const HostBoolean on : {HostBoolean{0}, HostBoolean{1}}) {
        SCOPED_TRACE(std::string(record->name) + " " + declaration + (on ? " on" : " off"));
        UseHost(host::Scenario{});
        SetDebugging(on);
        Construct(*record, declaration, &instance_);
        EXPECT_EQ(host::DebugMessages(),
                  on ? ExpectedLines(declaration, &instance_) : std::vector<std::string>{});
        ExpectRaised("PlatformNotSupportedException");
      }
    }
  }
}

TEST_F(CatalogConstructors, HostWithoutTheClassGetsRuntimeException) {
  host::Scenario scenario;
  scenario.refusedClasses = {"PlatformNotSupportedException"};
  UseHost(scenario);
  Construct(NSControlZRKClass, kHandle, &instance_);
  ExpectRaised("RuntimeException");
}

TEST_F(CatalogConstructors, HostWithNeitherClassRaisesNothingAndKeepsNothing) {
  host::Scenario scenario;
  scenario.refusedClasses = {"PlatformNotSupportedException", "RuntimeException"};
  UseHost(scenario);
  Construct(NSSegmentedControlZRKClass, kFrame, &instance_);
  EXPECT_FALSE(host::TakePendingException().has_value());
  EXPECT_TRUE(host::HandlesBalanced());
  EXPECT_TRUE(host::DebugMessages().empty());
}

TEST_F(CatalogConstructors, SwitchTurnedOffMidwayCutsTheLinesButNotTheRaise) {
  const std::vector<std::string> all = ExpectedLines(kDummy, &instance_);
  for (std::size_t k = 1; k < all.size(); ++k) {
    SCOPED_TRACE(k);
    UseHost(host::Scenario{});
    std::size_t seen = 0;
    host::SetDebugMessageObserver([&seen, k](const std::string &) {
      if (++seen == k) SetDebugging(0);
    });
    SetDebugging(1);
    Construct(NSPathControlZRKClass, kDummy, &instance_);
    host::SetDebugMessageObserver({});
    EXPECT_EQ(host::DebugMessages(), std::vector<std::string>(all.begin(), all.begin() + k));
    ExpectRaised("PlatformNotSupportedException");
  }
}

TEST_F(CatalogConstructors, ClassRecordConstructorsTrace) {
  struct Case {
    const ClassDefinition *record;
    std::string line;  // with the switch on
  };
  const Case cases[] = {
      {&NSControlZRKClass, test::PointerLine("NSControlConstructor", &instance_)},
      {&NSPathControlZRKClass, "ZRK Debug: NSPathControlConstructor"},  // without the instance
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.record->name);
    ASSERT_NE(c.record->constructor, nullptr);
    SetDebugging(0);
    host::ClearDebugMessages();
    c.record->constructor(&instance_);
    EXPECT_TRUE(host::DebugMessages().empty());
    SetDebugging(1);
    c.record->constructor(&instance_);
    EXPECT_EQ(host::DebugMessages(), std::vector<std::string>{c.line});
    EXPECT_FALSE(host::TakePendingException().has_value());
  }
}

TEST_F(CatalogConstructors, CellIsCreatedQuietly) {
  SetDebugging(1);
  void *text = host::NewString("Macintosh HD", host::encoding::kUTF8);
  const MethodDefinition *constructor =
      FindMethod(NSPathComponentCellZRKClass, "Constructor(text as string)");
  ASSERT_NE(constructor, nullptr);
  for (void *argument : {text, static_cast<void *>(nullptr)}) {
    reinterpret_cast<void (*)(void *, void *)>(constructor->function)(&instance_, argument);
  }
  host::ReleaseHandle(text);
  EXPECT_TRUE(host::DebugMessages().empty());
  EXPECT_FALSE(host::TakePendingException().has_value());
  EXPECT_TRUE(host::HandlesBalanced()) << "the text is not kept";
}

}  // namespace
}  // namespace zrk

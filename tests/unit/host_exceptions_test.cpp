// Host exceptions raised by class name, and standard-library exceptions
// inside a guarded routine turned into host exceptions.
#include "runtime/host_exceptions.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "emulated_host_fixture.h"
#include "runtime/guarded_call.h"
#include "runtime/host_strings.h"

namespace zrk {
namespace {

using host::StringValue;
using testing::Lines;

// A standard exception of type Base whose description is `text`.
template <typename Base>
class Described : public Base {
 public:
  // Keeps the pointer without copying, so the text must outlive the exception; the tests pass
  // literals. Null is allowed and comes back from what() as it is.
  explicit Described(const char *text) : text_(text) {}
  // std::bad_alloc and std::bad_cast have no standard constructor that takes a text, so overriding
  // what() is the way to give them a known one.
  const char *what() const noexcept override { return text_; }

 private:
  const char *text_;
};

// Differs from its base in type alone, to show that handlers match derived exceptions too.
class Overflowed : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

// The virtual destructor makes the type polymorphic, which the failing dynamic_cast further down
// requires.
struct Shape {
  virtual ~Shape() = default;
};
struct Circle : Shape {};

class HostExceptionsTest : public testing::EmulatedHostTest {
 protected:
  // The exception raised, taken from the host; "ErrorNumber" must be 0.
  static std::optional<host::RaisedException> Raised() {
    // Takes the exception away from the host, so a second call in the same test would find only a
    // newer one.
    std::optional<host::RaisedException> raised = host::TakePendingException();
    if (raised.has_value()) EXPECT_EQ(raised->ErrorNumber(), 0) << raised->className;
    return raised;
  }
};

// The log fixes the order of the steps: the message is built before the object, both properties
// are set before the raise, and the two handles go back afterwards in reverse order. The text is
// passed as ASCII and arrives marked as UTF-8, which is valid because ASCII bytes read the same in
// both.
TEST_F(HostExceptionsTest, RaisesInStepOrderAndGivesEverythingBack) {
  RaiseHostException("PlatformNotSupportedException", "NSView class is Mac only.",
                     kREALTextEncodingASCII);
  EXPECT_EQ(host::CallLog(), (std::vector<std::string>{
                                 "REALBuildStringWithEncoding(25 bytes, 0x08000100) -> #1",
                                 "PluginNewInstance(\"PlatformNotSupportedException\") -> #2",
                                 "REALSetPropValueString(#2, \"Message\", #1) -> 1",
                                 "REALSetPropValueInteger(#2, \"ErrorNumber\", 0) -> 1",
                                 "RuntimeRaiseException(#2)",
                                 "REALUnlockObject(#2)",
                                 "REALUnlockString(#1)",
                             }));
  const std::optional<host::RaisedException> raised = Raised();
  ASSERT_TRUE(raised.has_value());
  EXPECT_EQ(raised->className, "PlatformNotSupportedException");
  EXPECT_EQ(raised->Message(), (StringValue{"NSView class is Mac only.", kREALTextEncodingUTF8}));
  EXPECT_TRUE(host::DebugMessages().empty()) << Lines(host::DebugMessages());
}

// If the wanted class cannot be made, RuntimeException is tried with the same message. A null
// class name takes that path as well. If the fallback is refused too, or the host has no entry for
// making objects, nothing is raised.
TEST_F(HostExceptionsTest, ClassTheHostCannotMakeFallsBackToRuntimeException) {
  struct Case {
    const char *className;
    std::vector<std::string> refused;
    std::vector<std::string> missing;
    const char *raisedClass;  // null: nothing raised
  };
  const Case cases[] = {
      {"PlatformNotSupportedException", {"PlatformNotSupportedException"}, {}, "RuntimeException"},
      {"NoSuchException", {}, {}, "RuntimeException"},
      {nullptr, {}, {}, "RuntimeException"},
      {"PlatformNotSupportedException",
       {"PlatformNotSupportedException", "RuntimeException"},
       {},
       nullptr},
      {"PlatformNotSupportedException", {}, {"PluginNewInstance"}, nullptr},
  };
  for (const Case &c : cases) {
    host::Scenario scenario = Missing(c.missing);
    scenario.refusedClasses = c.refused;
    UseHost(scenario, 2021.03);
    // Debugging is on, so the empty message list at the end means that the fallback writes no
    // trace, not that tracing was off.
    SetDebugging(1);
    RaiseHostException(c.className, "NSView class is Mac only.", kREALTextEncodingASCII);
    const std::optional<host::RaisedException> raised = Raised();
    // Stops the test on a mismatch, since the checks below read the exception.
    ASSERT_EQ(raised.has_value(), c.raisedClass != nullptr) << c.refused.size();
    if (raised.has_value()) {
      EXPECT_EQ(raised->className, c.raisedClass);
      EXPECT_EQ(raised->Message(),
                (StringValue{"NSView class is Mac only.", kREALTextEncodingUTF8}));
    }
    // The message string goes back whatever happened; no trace is written.
    EXPECT_EQ(host::LiveHandleCount(), 0U) << Lines(host::CallLog());
    EXPECT_TRUE(host::DebugMessages().empty()) << Lines(host::DebugMessages());
  }
}

TEST_F(HostExceptionsTest, EmptyMessageSetsANilString) {
  // The cast gives both elements the same type; a bare nullptr would leave the list without a
  // common one.
  for (const char *message : {"", static_cast<const char *>(nullptr)}) {
    UseHost(host::Scenario{}, 2021.03);
    RaiseHostException("RuntimeException", message, kREALTextEncodingASCII);
    const std::optional<host::RaisedException> raised = Raised();
    ASSERT_TRUE(raised.has_value());
    EXPECT_TRUE(raised->MessageIsNil());
  }
}

// This helper takes no encoding; its message arrives as UTF-8.
TEST_F(HostExceptionsTest, OutOfBoundsExceptionHasItsOwnName) {
  RaiseOutOfBoundsException("index 3");
  const std::optional<host::RaisedException> raised = Raised();
  ASSERT_TRUE(raised.has_value());
  EXPECT_EQ(raised->className, "OutOfBoundsException");
  EXPECT_EQ(raised->Message(), (StringValue{"index 3", kREALTextEncodingUTF8}));
}

// Each thrower is planted in a real guarded routine, CString2RB, which must not let it escape. The
// routine returns null and leaves a host exception pending.
TEST_F(HostExceptionsTest, GuardedRoutineTurnsEveryThrownValueIntoAHostException) {
  struct Case {
    GuardedThrower thrower;
    const char *hostClass;
    const char *message;
  };
  // A description is appended after a colon, as in "C++ Exception: x"; an empty or null one gives
  // the bare sentence with a full stop. Types without a row of their own, such as
  // std::invalid_argument, fall to the general std::exception row, so the special types have to be
  // tried before it. Values of other types, such as 42, have no description to ask for.
  const Case cases[] = {
      {[] { throw Described<std::bad_alloc>("x"); }, "OutOfMemoryException",
       "Failed to allocate memory: x"},
      {[] { throw Described<std::bad_alloc>(""); }, "OutOfMemoryException",
       "Failed to allocate memory."},
      {[] { throw std::range_error("x"); }, "OutOfBoundsException", "C++ reports range error: x"},
      {[] { throw std::range_error(""); }, "OutOfBoundsException", "C++ reports range error."},
      {[] { throw std::out_of_range("x"); }, "OutOfBoundsException", "C++ reports range error: x"},
      {[] { throw std::out_of_range(""); }, "OutOfBoundsException", "C++ reports range error."},
      {[] { throw std::overflow_error("x"); }, "OutOfBoundsException",
       "C++ reports overflow error: x"},
      {[] { throw std::overflow_error(""); }, "OutOfBoundsException",
       "C++ reports overflow error."},
      // A derived type takes the row of its base.
      {[] { throw Overflowed("x"); }, "OutOfBoundsException", "C++ reports overflow error: x"},
      {[] { throw std::underflow_error("x"); }, "OutOfBoundsException",
       "C++ reports underflow error: x"},
      {[] { throw std::underflow_error(""); }, "OutOfBoundsException",
       "C++ reports underflow error."},
      {[] { throw Described<std::bad_cast>("x"); }, "IllegalCastException",
       "C++ Illegal Cast Exception: x"},
      {[] { throw Described<std::bad_cast>(""); }, "IllegalCastException",
       "C++ Illegal Cast Exception."},
      {[] { throw std::invalid_argument("x"); }, "RuntimeException", "C++ Exception: x"},
      {[] { throw Described<std::exception>(""); }, "RuntimeException", "C++ Exception."},
      {[] { throw Described<std::exception>(nullptr); }, "RuntimeException", "C++ Exception."},
      {[] { throw 42; }, "RuntimeException", "Sorry, but there was an unnamed C++ Exception."},
      {[] { throw "text"; }, "RuntimeException", "Sorry, but there was an unnamed C++ Exception."},
  };
  // The exception must be the same with debugging on and off; the setting affects only the trace.
  for (const bool on : {true, false}) {
    for (const Case &c : cases) {
      UseHost(host::Scenario{}, 2021.03);
      SetDebugging(on ? 1 : 0);
      // Planted after the host is set up and directly before the call, because the next guarded
      // call, whichever it is, consumes it.
      ThrowInNextGuardedCallForTesting(c.thrower);
      EXPECT_EQ(CString2RB("abc", kREALTextEncodingUTF8), nullptr) << c.message;
      const std::optional<host::RaisedException> raised = Raised();
      ASSERT_TRUE(raised.has_value()) << c.message;
      EXPECT_EQ(raised->className, c.hostClass) << c.message;
      EXPECT_EQ(raised->Message(), (StringValue{c.message, kREALTextEncodingUTF8}));
      // Only a value that is not a standard exception is traced.
      const bool unnamed = c.message[0] == 'S';
      EXPECT_EQ(host::DebugMessages(), on && unnamed
                                           ? std::vector<std::string>{"ZRK Debug: Unnamed C++ "
                                                                      "Exception."}
                                           : std::vector<std::string>{})
          << c.message;
    }
  }
}

// Here the language itself throws: a reference cast to a type the object does not have cannot give
// null, so it throws std::bad_cast.
TEST_F(HostExceptionsTest, FailedCastRaisesIllegalCastException) {
  ThrowInNextGuardedCallForTesting([] {
    Shape shape;
    const Shape &any = shape;
    (void)dynamic_cast<const Circle &>(any);
  });
  EXPECT_EQ(CString2RB("abc", kREALTextEncodingUTF8), nullptr);
  const std::optional<host::RaisedException> raised = Raised();
  ASSERT_TRUE(raised.has_value());
  EXPECT_EQ(raised->className, "IllegalCastException");
  ASSERT_TRUE(raised->Message().has_value());
  // The description comes from the standard library and differs between implementations, so only
  // the start of the message is compared.
  EXPECT_EQ(raised->Message()->bytes.rfind("C++ Illegal Cast Exception", 0), 0U)
      << raised->Message()->bytes;
}

// Translation uses the same fallback as a direct raise. The class changes, but the message still
// says what the library reported.
TEST_F(HostExceptionsTest, TranslatedClassTheHostLacksBecomesRuntimeException) {
  host::Scenario scenario;
  scenario.refusedClasses = {"OutOfBoundsException"};
  UseHost(scenario, 2021.03);
  TranslateLibraryException(std::out_of_range("x"));
  const std::optional<host::RaisedException> raised = Raised();
  ASSERT_TRUE(raised.has_value());
  EXPECT_EQ(raised->className, "RuntimeException");
  EXPECT_EQ(raised->Message(), (StringValue{"C++ reports range error: x", kREALTextEncodingUTF8}));
}

TEST_F(HostExceptionsTest, DescriptionIsAskedForOnce) {
  // A description that changes between calls shows any second asking.
  class Counted : public std::runtime_error {
   public:
    Counted() : std::runtime_error("") {}
    // A second call would return an empty text, so a translator that tested one answer and printed
    // another would lose "first". The counter is mutable because what() is const.
    const char *what() const noexcept override { return ++calls == 1 ? "first" : ""; }
    mutable int calls = 0;
  };
  const Counted error;
  TranslateLibraryException(error);
  EXPECT_EQ(error.calls, 1);
  const std::optional<host::RaisedException> raised = Raised();
  ASSERT_TRUE(raised.has_value());
  EXPECT_EQ(raised->Message(), (StringValue{"C++ Exception: first", kREALTextEncodingUTF8}));
}

// The long message needs a block of its own. If that allocation fails, the exception is still
// raised with a shortened text, so running out of memory does not hide the original error.
TEST_F(HostExceptionsTest, MessageIsWholeAndStillMadeWhenNoBlockIsLeft) {
  const std::string description(5000, 'd');
  const std::string whole = "C++ Exception: " + description;
  struct Case {
    std::uint64_t failAllocation;  // 0: none fails
    std::string message;
  };
  // Without a block the message is cut to what a fixed buffer holds.
  const Case cases[] = {{0, whole}, {1, whole.substr(0, 511)}};
  for (const Case &c : cases) {
    UseHost(host::Scenario{}, 2021.03);
    platform::FailAllocationAfter(c.failAllocation);
    TranslateLibraryException(std::invalid_argument(description));
    const std::optional<host::RaisedException> raised = Raised();
    ASSERT_TRUE(raised.has_value());
    EXPECT_EQ(raised->Message(), (StringValue{c.message, kREALTextEncodingUTF8}))
        << c.failAllocation;
  }
}

// A result passes through unchanged. After a throw the caller gets the empty value of the result
// type, here 0, and learns the cause from the pending host exception.
TEST_F(HostExceptionsTest, GuardedCallGivesTheBodysResultOrTheEmptyValue) {
  EXPECT_EQ(GuardedCall([] { return 7; }), 7);
  ThrowInNextGuardedCallForTesting([] { throw std::out_of_range("x"); });
  EXPECT_EQ(GuardedCall([] { return 7; }), 0);
  ASSERT_TRUE(Raised().has_value());
  // The seam fired once and is disarmed.
  bool ran = false;
  // A body without a result works too. That it runs shows that the planted thrower did not fire
  // again.
  GuardedCall([&] { ran = true; });
  EXPECT_TRUE(ran);
  // The first exception was already taken above, so anything pending here would come from the
  // second call.
  EXPECT_FALSE(host::TakePendingException().has_value());
}

}  // namespace
}  // namespace zrk

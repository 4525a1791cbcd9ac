/*
 * Drives the members found in a set of registrations through the emulated host and gathers what
 * goes wrong as text. RunProgram decodes the registrations and hands the classes, then the
 * extensions, then the modules to one Program, whose result it moves out at the end. Constructors
 * go through CreateInstance; the other calls go through Invoke, which counts the call and inspects
 * its result and any exception left pending. A problem is recorded and the run goes on, so one bad
 * member does not hide the next.
 */
#include "faults/program_run.h"

#include "host/lib/calls/member_call.h"
#include "host/lib/instances/program_new.h"
#include "host/lib/records/received_members.h"

namespace zrk::faults {

namespace {

using host::Value;

// The alternative is picked by index, so no implicit conversion of the pointer can select another
// one; Check finds handles again by their type, void *.
Value HandleValue(void *handle) { return Value(std::in_place_index<3>, handle); }

class Program {
 public:
  explicit Program(bool take) : take_(take) {}

  // Constructors run first, each on an instance of its own that Construct releases. The remaining
  // members then share one object, which must live until the last of them was called.
  void Class(const host::ReceivedClass &type) {
    for (const host::ReceivedMethod &method : type.methods) {
      if (method.declaration.IsConstructor()) Construct(type, method);
    }
    void *instance = host::NewObject(type.name);
    for (const host::ReceivedMethod &method : type.methods) {
      // Constructors are skipped here: Construct has run them already, and calling one as a plain
      // method would count what it raises as a problem.
      if (!method.declaration.IsConstructor()) Method(type.name, method, instance);
    }
    for (const host::ReceivedProperty &property : type.properties) {
      Property(type.name, property, instance);
    }
    for (const host::ReceivedProperty &property : type.sharedProperties) {
      // A null instance is how Property and Method are told that the member is shared: no handle
      // is passed and the call shape leaves it out.
      Property(type.name, property, nullptr);
    }
    for (const host::ReceivedMethod &method : type.sharedMethods) {
      Method(type.name, method, nullptr);
    }
    host::ReleaseHandle(instance);
  }

  // A class extension's methods are members of the host's own class.
  void Extension(const host::ReceivedClass &extension) {
    void *control = host::NewObject(extension.name);
    for (const host::ReceivedMethod &method : extension.methods) {
      // The control stands in the instance's place, so a method declared with one parameter is
      // called with two arguments, the control first.
      Method(extension.name, method, control);
    }
    host::ReleaseHandle(control);
  }

  // Module methods take the control as their extends parameter; the
  // module's properties are shared.
  void Module(const host::ReceivedModule &module) {
    void *control = host::NewObject(module.name);
    for (const host::ReceivedMethod &method : module.methods) {
      std::vector<Value> arguments;
      for (const host::Parameter &parameter : method.declaration.parameters) {
        // Only the parameter marked extends gets the control. It counts as a declared parameter,
        // so the shape below is asked for without an instance; asking for one would expect a
        // handle too many.
        arguments.push_back(parameter.extends ? HandleValue(control)
                                              : host::ZeroValue(host::ChannelOf(parameter.type)));
      }
      const std::string label = module.name + "." + method.text;
      Invoke(label, method.function, host::MethodShape(method.declaration, false), arguments);
      // A setter on a module method is reported and not called.
      if (method.setter != nullptr) problems_.push_back(label + ": a setter function");
    }
    for (const host::ReceivedProperty &property : module.properties) {
      Property(module.name, property, nullptr);
    }
    host::ReleaseHandle(control);
  }

  // Moves the lists out, so the Program is spent afterwards; the && makes the caller say so with
  // std::move.
  ProgramRun Result() && {
    return ProgramRun{.constructions = std::move(constructions_),
                      .problems = std::move(problems_),
                      .calls = calls_};
  }

 private:
  // The host makes the object, calls the class-record constructors of
  // the class and its super-classes and then the chosen "Constructor"; a
  // raise is the creation's outcome.
  void Construct(const host::ReceivedClass &type, const host::ReceivedMethod &constructor) {
    std::vector<Value> arguments;
    for (const host::Parameter &parameter : constructor.declaration.parameters) {
      arguments.push_back(host::ZeroValue(host::ChannelOf(parameter.type)));
    }
    host::Creation made = host::CreateInstance(type, &constructor, arguments);
    ++calls_;
    // Only a creation that could not be carried out is a problem. An exception the constructor
    // raised is an expected result and goes into the Construction entry, which is added in either
    // case.
    if (!made.outcome)
      problems_.push_back(type.name + "." + constructor.text + ": " + made.outcome.Error());
    constructions_.push_back(Construction{
        .className = type.name,
        .declaration = constructor.text,
        .exception = take_ ? std::move(made.exception) : std::nullopt,
    });
    host::ReleaseHandle(made.instance);
  }

  // A method, or both sides of an accessor pair: the reading side with
  // its parameters, the writing side with them and the value last.
  void Method(const std::string &owner, const host::ReceivedMethod &method, void *instance) {
    const bool withInstance = instance != nullptr;
    std::vector<Value> arguments;
    // The instance comes before the declared parameters, in the order MethodShape expects when
    // withInstance is true.
    if (withInstance) arguments.push_back(HandleValue(instance));
    for (const host::Parameter &parameter : method.declaration.parameters) {
      arguments.push_back(host::ZeroValue(host::ChannelOf(parameter.type)));
    }
    const std::string label = owner + "." + method.text;
    Invoke(label, method.function, host::MethodShape(method.declaration, withInstance), arguments);
    if (method.setter == nullptr) return;
    const std::optional<host::CallShape> setter =
        host::AccessorSetterShape(method.declaration, withInstance);
    if (!setter.has_value()) {
      problems_.push_back(label + ": an accessor pair without a result type");
      return;
    }
    // The getter's arguments are reused and the assigned value is appended. With an instance and
    // one parameter the reading side gets two arguments and the writing side three, the last being
    // the zero of the shape's last type.
    arguments.push_back(host::ZeroValue(setter->arguments.back().type));
    Invoke(label + " (assigned)", method.setter, *setter, arguments);
  }

  // An instance property with `instance`, a shared one without.  A shared
  // property's setter gets the value its getter gave, so that "Debugging"
  // stays as it is.
  void Property(const std::string &owner, const host::ReceivedProperty &property, void *instance) {
    const bool withInstance = instance != nullptr;
    const std::string label = owner + "." + property.name;
    std::vector<Value> arguments;
    if (withInstance) {
      arguments.push_back(HandleValue(instance));
      // An instance property's functions take the property's param right after the handle; a
      // shared property's functions get neither.
      arguments.emplace_back(std::in_place_index<1>, property.param);
    }
    Value value = host::ZeroValue(property.channel);
    if (property.getter.function != nullptr) {
      // The result of a shared getter is not checked for zero, since shared state may rightly hold
      // something else.
      const std::optional<Value> got = Invoke(
          label + " (read)", property.getter.function,
          host::PropertyGetterShape(property.valueType, withInstance), arguments, withInstance);
      // Without a getter, or when reading failed, the setter is given the zero of the property's
      // channel instead.
      if (!withInstance && got.has_value()) value = *got;
    }
    if (property.setter.function != nullptr) {
      arguments.push_back(value);
      Invoke(label + " (assigned)", property.setter.function,
             host::PropertySetterShape(property.valueType, withInstance), arguments);
    }
  }

  // Calls and looks at what came back.  `neutral`: the result must be the
  // zero of its channel, or a handle the host made, which the program
  // then owns and gives back.
  std::optional<Value> Invoke(const std::string &label, host::MemberFunction function,
                              const host::CallShape &shape, const std::vector<Value> &arguments,
                              bool neutral = true) {
    // Nothing is returned both when the call failed and when the member has no result; only the
    // failure adds a problem.
    const host::Result<host::CallOutcome> called = host::CallMember(function, shape, arguments);
    ++calls_;
    if (!called) {
      problems_.push_back(label + ": " + called.Error());
      return std::nullopt;
    }
    if (neutral && called->value.has_value()) Check(label, *called->value);
    // take_ is tested before the exception is fetched, because fetching removes it from the host
    // and another user of that host may be waiting for it.
    if (neutral && take_ && host::TakePendingException().has_value()) {
      problems_.push_back(label + ": raised an exception");
    }
    return called->value;
  }

  // A null handle is the neutral result and needs no release. A handle unknown to the host is
  // reported and left alone; a known one is released here, once per call that returned it.
  void Check(const std::string &label, const Value &value) {
    if (const auto *handle = std::get_if<void *>(&value)) {
      if (*handle == nullptr) return;
      if (!host::FindHandle(*handle).has_value()) {
        problems_.push_back(label + ": a handle the host never made");
        return;
      }
      host::ReleaseHandle(*handle);
    } else if (value != host::ZeroValue(host::ChannelOfValue(value))) {
      problems_.push_back(label + ": not the zero of its type");
    }
  }

  bool take_;
  std::vector<Construction> constructions_;
  std::vector<std::string> problems_;
  unsigned calls_ = 0;
};

}  // namespace

ProgramRun RunProgram(const std::vector<host::Registration> &registrations, bool take) {
  const host::ReceivedMembers members = host::ReadReceivedMembers(registrations);
  Program program(take);
  for (const host::ReceivedClass &type : members.classes) program.Class(type);
  for (const host::ReceivedClass &extension : members.extensions) program.Extension(extension);
  for (const host::ReceivedModule &module : members.modules) program.Module(module);
  ProgramRun run = std::move(program).Result();
  // Problems met while decoding the registrations go in front, so they are read before the call
  // failures.
  run.problems.insert(run.problems.begin(), members.problems.begin(), members.problems.end());
  return run;
}

}  // namespace zrk::faults

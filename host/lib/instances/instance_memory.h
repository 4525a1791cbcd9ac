// Instances as the host makes them: memory laid out by the host, counted
// references, and the class-record constructors and destructors.
//
// An instance is one block of memory, and its handle is the block's
// address: the host's header, then one zero-filled block per class of
// its lineage, outermost first.  A class the host received gets a block
// of its record's dataSize, whose offset the host writes into the
// record's forSystemUse once the lineage is known; a super-class that no
// plug-in declared (Control, Database, another plug-in's) is a host class
// with an opaque block of its own.
//
//   ClassRef shape = FindInstanceClass("ShapeZRK");
//   void *s = NewInstance(shape);         // constructors, outermost first
//   LockObject(s, "REALLockObject");      // two references
//   UnlockObject(s, "REALUnlockObject");  // one
//   UnlockObject(s, "REALUnlockObject");  // destructors, innermost first
//
// A destroyed instance's memory stays until Reset, so that its address
// is never handed out again and a late use of it is caught as a misuse.
// Every function here takes the emulator's lock itself, and none holds
// it while plug-in code runs: call them without holding it (code that
// holds it releases an object through UnlockObject after letting go, or
// the destructors do not run).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrk::host {

// A class whose instances the host can make; valid until the next Reset.
struct InstanceClass;
using ClassRef = const InstanceClass *;

// A received class by name, else a host class (one the host knows, or a
// super-class named in a received record); null for neither.
ClassRef FindInstanceClass(std::string_view name);
// The class received with this record; null for a record never received.
ClassRef InstanceClassOfRecord(const void *record);
// Whether the host refused this received class record (its super-classes
// lead back to it): it makes no instances.
bool IsRefusedClassRecord(const void *record);
// The class of an object handle the host made, live or released; null
// for anything else.
ClassRef ClassOfInstance(const void *object);

std::string ClassName(ClassRef type);
bool IsReceivedClass(ClassRef type);
// The offset of the class's own block in its instances (what the host
// wrote into a received record's forSystemUse) and the block's size.
std::int64_t DataOffsetOf(ClassRef type);
std::int64_t DataSizeOf(ClassRef type);
// The class first, out to the outermost.
std::vector<ClassRef> LineageOf(ClassRef type);
// Whether `type` is `ancestor` or one of its subclasses.
bool IsKindOf(ClassRef type, ClassRef ancestor);
bool InstanceIsA(const void *object, ClassRef ancestor);

// A new instance with one reference; the class-record constructors of
// its lineage run, outermost first.  An exception raised by one ends the
// sequence and stays pending (TakePendingException); the instance stays
// made.  Null for a null class.
void *NewInstance(ClassRef type);

// Adds a reference to a live object.  `entry` names the caller in the
// fault recorded for a null-free misuse (a released or unknown handle).
void LockObject(void *object, const char *entry);
// Drops a reference.  At the last one the destructors of the lineage
// run, innermost first.  What the instance's standard-accessor properties
// hold stays locked: unlocking it is the destructors' work.
void UnlockObject(void *object, const char *entry);

// The end of a program: the instances still alive are destroyed as at
// their last release, from the outside in: the newest of those that no
// other live instance's data holds, one at a time (false when none is
// left), or all.  An instance a destructor makes meanwhile takes its
// place among them.
bool DestroyOutermostLiveInstance();
void DestroyLiveInstances();
// The instances still alive once those are gone: each group of those
// that hold one another, directly or through others, by handle id from
// the oldest.  A cycle of references: the host never frees them.
std::vector<std::vector<unsigned>> LeakedInstances();

// An instance whose last reference went, in the order they went.
struct DestroyedInstance {
  unsigned handleId = 0;
  std::string className;
  std::vector<std::string> destructors;  // the classes whose destructor ran, innermost first
};
std::vector<DestroyedInstance> Destructions();
// Those from the `first`-th on (counting from 0): what a reader that has
// seen `first` of them has not, without copying the rest.
std::vector<DestroyedInstance> DestructionsSince(std::size_t first);

// How many references of the handle the host holds: the live instances'
// standard-accessor properties, the window and its controls.  Those are
// not the plug-in's.
int StoredReferences(unsigned handleId);

}  // namespace zrk::host

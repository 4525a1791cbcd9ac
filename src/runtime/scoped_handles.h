// Host handles that a routine makes for its own use: each holder gives
// its handle back to the host on every way out of its scope, also when
// an exception passes through.
#pragma once

#include "entries/host_entries.h"

namespace zrk {

class ScopedHostString {
 public:
  explicit ScopedHostString(HostString string) : string_(string) {}
  ~ScopedHostString() {
    if (string_ != nullptr) REALUnlockString(string_);
  }
  ScopedHostString(const ScopedHostString &) = delete;
  ScopedHostString &operator=(const ScopedHostString &) = delete;

  HostString get() const { return string_; }

 private:
  HostString string_;
};

class ScopedHostObject {
 public:
  explicit ScopedHostObject(HostObject object) : object_(object) {}
  ~ScopedHostObject() {
    if (object_ != nullptr) REALUnlockObject(object_);
  }
  ScopedHostObject(const ScopedHostObject &) = delete;
  ScopedHostObject &operator=(const ScopedHostObject &) = delete;

  HostObject get() const { return object_; }

 private:
  HostObject object_;
};

}  // namespace zrk

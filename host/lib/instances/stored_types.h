// How the host stores a property of each type in an instance's data,
// for the standard accessor: the size and the kind of the value.
#pragma once

#include <cstddef>
#include <string_view>

namespace zrk::host {

enum class StoredKind {
  Boolean,   // one byte, 0 or 1
  Signed,    // two's complement, sign-extended when read
  Unsigned,  // zero-extended when read
  Single,    // a single-precision float
  Double,
  Pointer,  // a plain address: Ptr, CString, WString
  String,   // a string handle the host locks: String, Text
  Object,   // an object or array handle the host locks
};

struct StoredType {
  StoredKind kind = StoredKind::Object;
  std::size_t size = 8;
  bool HoldsHandle() const { return kind == StoredKind::String || kind == StoredKind::Object; }
};

// Any declared type: a class name or an array ("Integer()") is an object.
StoredType StoredTypeOf(std::string_view type);

}  // namespace zrk::host

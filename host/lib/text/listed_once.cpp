#include "host/lib/text/listed_once.h"

#include <algorithm>

namespace zrk::host {

bool ListedOnce::Add(std::string_view name) {
  if (Contains(name)) return false;
  names_.emplace_back(name);
  return true;
}

// A walk: the lists are a few names long.
bool ListedOnce::Contains(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::string ListedOnce::Joined(std::string_view separator) const {
  std::string out;
  for (const std::string &name : names_) {
    if (&name != &names_.front()) out += separator;
    out += name;
  }
  return out;
}

}  // namespace zrk::host

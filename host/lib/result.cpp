#include "host/lib/result.h"

#include <ostream>

namespace zrk::host {

void PrintTo(const Failure &failure, std::ostream *out) {
  *out << '"' << static_cast<const std::string &>(failure) << '"';
}

}  // namespace zrk::host

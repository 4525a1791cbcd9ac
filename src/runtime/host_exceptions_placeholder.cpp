// Placeholder until host exceptions land.
#include "runtime/host_exceptions.h"

namespace zrk {

void RaiseHostException(const char *, const char *, TextEncodingCode) {}
void RaiseOutOfBoundsException(const char *) {}
void TranslateLibraryException(const std::exception &) {}

}  // namespace zrk

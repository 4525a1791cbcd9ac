// Host exceptions: what a Xojo program sees when a member fails.
#pragma once

#include <exception>

#include "core/host_entries.h"

namespace zrk {

// Raises a new instance of `className` with "Message" set to `message`
// (always built as UTF-8; `encoding` is not used) and "ErrorNumber" 0.
void RaiseHostException(const char *className, const char *message, TextEncodingCode encoding);
void RaiseOutOfBoundsException(const char *message);

// Raises the host exception that matches a standard-library exception.
void TranslateLibraryException(const std::exception &error);

}  // namespace zrk

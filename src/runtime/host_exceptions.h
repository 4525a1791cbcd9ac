// Host exceptions: what a Xojo program sees when a member fails.
#pragma once

#include <exception>

#include "entries/host_entries.h"

namespace zrk {

// Raises a new instance of `className` with "Message" set to `message`
// (always built as UTF-8; `encoding` is not used) and "ErrorNumber" 0.
// A host without that class gets a "RuntimeException"; a host with
// neither gets nothing.  Returns normally once the host holds it.
void RaiseHostException(const char *className, const char *message, TextEncodingCode encoding);
void RaiseOutOfBoundsException(const char *message);

// Raises the host exception that matches a standard-library exception:
// its class by the exception's dynamic type, its message a fixed prefix
// and the exception's own description.
void TranslateLibraryException(const std::exception &error);

// Raises the host exception for a thrown value that is not a
// standard-library exception.
void RaiseUnnamedException();

}  // namespace zrk

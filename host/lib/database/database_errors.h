// A Database's error properties (Error, ErrorCode, ErrorMessage), as the
// host answers them: from the engine's getLastErrorCode and
// getLastErrorString, called with the plug-in's dbDatabase at each read.
// An object with no engine, or an engine without them, keeps what was
// assigned (nothing: no error).
#pragma once

namespace zrk::host::internal {

// Brings the object's kept error properties up to date before a read of
// `property`; does nothing for any other property.  Not under the lock:
// the callbacks are the plug-in's code.
void RefreshDatabaseErrors(void *object, const char *property);

}  // namespace zrk::host::internal

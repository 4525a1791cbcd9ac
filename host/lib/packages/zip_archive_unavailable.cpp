// A build without libzip (the Windows builds): a package is read in its
// folder form only.
#include "host/lib/packages/zip_archive.h"

namespace zrk::host {

namespace {
constexpr const char *kNoZip =
    "this build of plugin-host reads packages in their folder form only; unpack the ZIP first";
}  // namespace

Result<std::vector<ZipEntry>> ReadZipEntries(const std::string &) { return Failure(kNoZip); }

Result<void> ExtractZipEntry(const std::string &, const ZipEntry &, const std::string &,
                             const EntryCheck &) {
  return Failure(kNoZip);
}

}  // namespace zrk::host

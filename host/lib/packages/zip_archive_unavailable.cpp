// A build without libzip (the Windows builds): a package is read in its
// folder form only.
#include "host/lib/packages/zip_archive.h"

namespace zrk::host {

namespace {
constexpr const char *kNoZip =
    "this build of plugin-host reads packages in their folder form only; unpack the ZIP first";
}  // namespace

bool ReadZipEntries(const std::string &, std::vector<ZipEntry> &, std::string &error) {
  error = kNoZip;
  return false;
}

bool ExtractZipEntry(const std::string &, const ZipEntry &, const std::string &, const EntryCheck &,
                     std::string &error) {
  error = kNoZip;
  return false;
}

}  // namespace zrk::host

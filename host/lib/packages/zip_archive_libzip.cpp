#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <memory>

#include "host/lib/packages/plugin_package.h"
#include "host/lib/packages/zip_archive.h"

namespace zrk::host {

namespace {

struct CloseArchive {
  void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, CloseArchive>;

Archive Open(const std::string &path, std::string &error) {
  int code = 0;
  zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive == nullptr) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, code);
    error = std::string("not a readable ZIP archive (") + zip_error_strerror(&reason) + ")";
    zip_error_fini(&reason);
  }
  return Archive(archive);
}

}  // namespace

bool ReadZipEntries(const std::string &path, std::vector<ZipEntry> &entries, std::string &error) {
  const Archive archive = Open(path, error);
  if (!archive) return false;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char *name = zip_get_name(archive.get(), index, ZIP_FL_ENC_RAW);
    if (name == nullptr) {
      error = "a damaged ZIP archive (an entry without a name)";
      return false;
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    bool symlink = false;
    if (zip_file_get_external_attributes(archive.get(), index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      symlink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
    }
    entries.push_back({.name = name, .symlink = symlink, .index = index});
  }
  return true;
}

bool ExtractZipEntry(const std::string &path, const ZipEntry &entry, const std::string &to,
                     std::string &error) {
  const Archive archive = Open(path, error);
  if (!archive) return false;
  zip_file_t *file = zip_fopen_index(archive.get(), entry.index, 0);
  if (file == nullptr) {
    error =
        "cannot read the entry \"" + ShownName(entry.name) + "\": " + zip_strerror(archive.get());
    return false;
  }
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
  bool ok = out >= 0;
  if (!ok) error = "cannot write " + to;
  char buffer[1 << 16];
  while (ok) {
    const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      error = "a damaged ZIP archive (" + std::string(zip_file_strerror(file)) + ")";
      ok = false;
      break;
    }
    ok = write(out, buffer, static_cast<std::size_t>(got)) == got;
    if (!ok) error = "cannot write " + to;
  }
  zip_fclose(file);
  if (out >= 0 && close(out) != 0 && ok) {
    error = "cannot write " + to;
    ok = false;
  }
  return ok;
}

}  // namespace zrk::host

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <vector>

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

namespace {

// Reads up to `size` bytes (fewer at the entry's end); false on damage.
bool ReadSome(zip_file_t *file, unsigned char *into, std::size_t size, std::size_t &got,
              std::string &error) {
  got = 0;
  while (got < size) {
    const zip_int64_t n = zip_fread(file, into + got, size - got);
    if (n == 0) break;
    if (n < 0) {
      error = "a damaged ZIP archive (" + std::string(zip_file_strerror(file)) + ")";
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int out, const unsigned char *bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(out, bytes, size);
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

struct CloseEntry {
  void operator()(zip_file_t *file) const { zip_fclose(file); }
};

}  // namespace

bool ExtractZipEntry(const std::string &path, const ZipEntry &entry, const std::string &to,
                     const EntryCheck &check, std::string &error) {
  const Archive archive = Open(path, error);
  if (!archive) return false;
  const std::string name = "\"" + ShownName(entry.name) + "\"";
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive.get(), entry.index, 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0) {
    error = "cannot read the entry " + name + ": " + zip_strerror(archive.get());
    return false;
  }
  const std::uint64_t size = stat.size;
  if (size > check.maxBytes) {
    error = "the entry " + name + " is " + std::to_string(size) + " bytes, more than the " +
            std::to_string(check.maxBytes) + " plugin-host takes";
    return false;
  }
  const std::unique_ptr<zip_file_t, CloseEntry> file(
      zip_fopen_index(archive.get(), entry.index, 0));
  if (!file) {
    error = "cannot read the entry " + name + ": " + zip_strerror(archive.get());
    return false;
  }
  // The head first: nothing is written out for an entry the check refuses.
  std::vector<unsigned char> buffer(std::max<std::size_t>(check.headBytes, std::size_t{1} << 16));
  std::size_t got = 0;
  if (!ReadSome(file.get(), buffer.data(), std::min<std::size_t>(check.headBytes, size), got,
                error)) {
    return false;
  }
  if (check.head) {
    error = check.head({buffer.data(), got}, size);
    if (!error.empty()) return false;
  }
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
  if (out < 0) {
    error = "cannot write " + to;
    return false;
  }
  bool ok = true;
  std::uint64_t written = 0;
  while (ok && got > 0) {
    written += got;
    if (written > size) {
      error = "a damaged ZIP archive (the entry " + name + " is longer than it says)";
      ok = false;
    } else if (!WriteAll(out, buffer.data(), got)) {
      error = "cannot write " + to;
      ok = false;
    } else {
      ok = ReadSome(file.get(), buffer.data(), buffer.size(), got, error);
    }
  }
  if (close(out) != 0 && ok) {
    error = "cannot write " + to;
    ok = false;
  }
  return ok;
}

}  // namespace zrk::host

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "host/lib/packages/plugin_package.h"
#include "host/lib/packages/zip_archive.h"
#include "host/lib/text/quoted_text.h"

namespace zrk::host {

namespace {

struct CloseArchive {
  void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, CloseArchive>;

Result<Archive> Open(const std::string &path) {
  int code = 0;
  zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive == nullptr) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, code);
    Failure why(std::string("not a readable ZIP archive (") + zip_error_strerror(&reason) + ")");
    zip_error_fini(&reason);
    return why;
  }
  return Archive(archive);
}

}  // namespace

Result<std::vector<ZipEntry>> ReadZipEntries(const std::string &path) {
  const Result<Archive> opened = Open(path);
  if (!opened) return opened.Error();
  const Archive &archive = *opened;
  std::vector<ZipEntry> entries;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char *name = zip_get_name(archive.get(), index, ZIP_FL_ENC_RAW);
    if (name == nullptr) return Failure("a damaged ZIP archive (an entry without a name)");
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    bool symlink = false;
    if (zip_file_get_external_attributes(archive.get(), index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      symlink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
    }
    entries.push_back({.name = name, .symlink = symlink, .index = index});
  }
  return entries;
}

namespace {

// Reads up to `size` bytes (fewer at the entry's end): how many it read.
Result<std::size_t> ReadSome(zip_file_t *file, unsigned char *into, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const zip_int64_t n = zip_fread(file, into + got, size - got);
    if (n == 0) break;
    if (n < 0) {
      return Failure("a damaged ZIP archive (" + std::string(zip_file_strerror(file)) + ")");
    }
    got += static_cast<std::size_t>(n);
  }
  return got;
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

Result<void> ExtractZipEntry(const std::string &path, const ZipEntry &entry, const std::string &to,
                             const EntryCheck &check) {
  const Result<Archive> opened = Open(path);
  if (!opened) return opened.Error();
  const Archive &archive = *opened;
  const std::string name = "\"" + ControlsEscaped(entry.name) + "\"";
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive.get(), entry.index, 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0) {
    return Failure("cannot read the entry " + name + ": " + zip_strerror(archive.get()));
  }
  const std::uint64_t size = stat.size;
  if (size > check.maxBytes) {
    return Failure("the entry " + name + " is " + std::to_string(size) + " bytes, more than the " +
                   std::to_string(check.maxBytes) + " plugin-host takes");
  }
  const std::unique_ptr<zip_file_t, CloseEntry> file(
      zip_fopen_index(archive.get(), entry.index, 0));
  if (!file) return Failure("cannot read the entry " + name + ": " + zip_strerror(archive.get()));
  // The head first: nothing is written out for an entry the check refuses.
  std::vector<unsigned char> buffer(std::max<std::size_t>(check.headBytes, std::size_t{1} << 16));
  Result<std::size_t> got =
      ReadSome(file.get(), buffer.data(), std::min<std::size_t>(check.headBytes, size));
  if (!got) return got.Error();
  if (check.head) {
    if (const Result<void> taken = check.head({buffer.data(), *got}, size); !taken) {
      return taken.Error();
    }
  }
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
  if (out < 0) return Failure("cannot write " + to);
  Result<void> copied;
  std::uint64_t written = 0;
  while (copied && *got > 0) {
    written += *got;
    if (written > size) {
      copied = Failure("a damaged ZIP archive (the entry " + name + " is longer than it says)");
    } else if (!WriteAll(out, buffer.data(), *got)) {
      copied = Failure("cannot write " + to);
    } else {
      got = ReadSome(file.get(), buffer.data(), buffer.size());
      if (!got) copied = got.Error();
    }
  }
  if (close(out) != 0 && copied) copied = Failure("cannot write " + to);
  return copied;
}

}  // namespace zrk::host

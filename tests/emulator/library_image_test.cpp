// A library judged from its headers and its size before the loader maps
// it: each header field that makes a file no library for this machine,
// and each range that lies past the file's end.
#include "host/lib/platform/library_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace zrk::host {
namespace {

using Bytes = std::vector<unsigned char>;

template <typename T>
void Put(Bytes &bytes, std::size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// A real shared library of this build, as the loader would get it.
Bytes BuiltLibrary() {
  std::ifstream file(ZRK_PLUGIN_REGISTERS_CLASS, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::uint16_t OwnElfMachine() {
  const Bytes library = BuiltLibrary();
  std::uint16_t machine = 0;
  std::memcpy(&machine, library.data() + 18, sizeof machine);
  return machine;
}

std::string CheckElf(const Bytes &file) {
  const std::size_t head = std::min(file.size(), kLibraryHeadBytes);
  return CheckElfImage({file.data(), head}, file.size(), OwnElfMachine()).Error();
}

struct ElfCase {
  const char *title;
  std::function<void(Bytes &)> change;
  const char *reason;  // the start of it; empty: loadable
};

TEST(LibraryImage, AnElfFileIsALibraryForThisMachineAndWhole) {
  const Bytes built = BuiltLibrary();
  if (built.empty() || built[0] != 0x7F) GTEST_SKIP() << "this build loads PE files";
  const std::uint16_t other =
      OwnElfMachine() == kElfMachineX86_64 ? kElfMachineAArch64 : kElfMachineX86_64;
  const ElfCase cases[] = {
      {"as built", [](Bytes &) {}, ""},
      {"empty", [](Bytes &b) { b.clear(); }, "file too short"},
      {"text",
       [](Bytes &b) {
         b.assign({'t', 'e', 'x', 't'});
       },
       "invalid ELF header"},
      {"a header cut", [](Bytes &b) { b.resize(40); }, "file too short"},
      {"32-bit", [](Bytes &b) { b[4] = 1; }, "wrong ELF class"},
      {"big-endian", [](Bytes &b) { b[5] = 2; }, "ELF file data encoding not little-endian"},
      {"an executable", [](Bytes &b) { Put<std::uint16_t>(b, 16, 2); },
       "not a shared library (ELF type 2)"},
      {"another machine", [other](Bytes &b) { Put<std::uint16_t>(b, 18, other); },
       "a library for "},
      {"cut to a page", [](Bytes &b) { b.resize(4096); }, "cut short: a segment ends at byte "},
      {"section table past the end", [](Bytes &b) { Put<std::uint64_t>(b, 40, b.size() - 10); },
       "cut short: its section table ends at byte "},
      {"section table beyond 64 bits",
       [](Bytes &b) { Put<std::uint64_t>(b, 40, ~std::uint64_t{0} - 8); },
       "cut short: its section table"},
      {"program headers past the end", [](Bytes &b) { Put<std::uint16_t>(b, 56, 0xFFFF); },
       "cut short: its program headers"},
      {"no section table", [](Bytes &b) { Put<std::uint16_t>(b, 60, 0); }, ""},
  };
  for (const ElfCase &c : cases) {
    Bytes file = BuiltLibrary();
    c.change(file);
    const std::string reason = CheckElf(file);
    if (std::string(c.reason).empty()) {
      EXPECT_EQ(reason, "") << c.title;
    } else {
      EXPECT_EQ(reason.rfind(c.reason, 0), 0U) << c.title << ": " << reason;
    }
  }
}

// The smallest PE32+ DLL the check takes: the headers, one section of
// 0x200 bytes at 0x200.
Bytes SmallDll(std::uint16_t machine) {
  Bytes b(0x400);
  b[0] = 'M';
  b[1] = 'Z';
  Put<std::uint32_t>(b, 0x3C, 0x40);
  Put<std::uint32_t>(b, 0x40, 0x00004550);
  Put<std::uint16_t>(b, 0x44, machine);
  Put<std::uint16_t>(b, 0x46, 1);       // sections
  Put<std::uint16_t>(b, 0x54, 0xF0);    // optional header size
  Put<std::uint16_t>(b, 0x56, 0x2022);  // a DLL
  Put<std::uint16_t>(b, 0x58, 0x20B);   // PE32+
  const std::size_t section = 0x40 + 24 + 0xF0;
  Put<std::uint32_t>(b, section + 16, 0x200);
  Put<std::uint32_t>(b, section + 20, 0x200);
  return b;
}

TEST(LibraryImage, APeFileIsADllForThisMachineAndWhole) {
  const auto check = [](const Bytes &b) {
    return CheckPeImage({b.data(), b.size()}, b.size(), kPeMachineArm64).Error();
  };
  EXPECT_EQ(check(SmallDll(kPeMachineArm64)), "");
  EXPECT_EQ(check(Bytes{'M', 'Z'}), "not a library for this machine");
  EXPECT_EQ(check(SmallDll(kPeMachineAmd64)),
            "a library for another machine (PE machine 0x8664, not 0xAA64)");
  Bytes exe = SmallDll(kPeMachineArm64);
  Put<std::uint16_t>(exe, 0x56, 0x0022);
  EXPECT_EQ(check(exe), "not a DLL");
  Bytes cut = SmallDll(kPeMachineArm64);
  cut.resize(0x300);
  EXPECT_EQ(check(cut), "cut short: a section ends at byte 1024 of 768");
  Bytes sections = SmallDll(kPeMachineArm64);
  Put<std::uint16_t>(sections, 0x46, 0xFFFF);
  EXPECT_EQ(check(sections).rfind("cut short: its section table ends at byte ", 0), 0U);
}

}  // namespace
}  // namespace zrk::host

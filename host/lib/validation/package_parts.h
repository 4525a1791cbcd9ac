// The parts of a package as the IDE names their folders (case matters),
// and the first host version that recognises each.
#pragma once

#include <string_view>

namespace zrk::host {

struct KnownPart {
  const char *folder;
  double since;  // the first host version that loads it
  // The Windows part whose library a WinUI part must share a name with.
  const char *twin = nullptr;
};

inline constexpr double kBeforePartsVersion = 2019.01;  // what every host knows

// clang-format off
inline constexpr KnownPart kKnownParts[] = {
    {.folder = "Windows x86-64", .since = kBeforePartsVersion},
    {.folder = "Linux x86-64",   .since = kBeforePartsVersion},
    {.folder = "Mac x86-64",     .since = kBeforePartsVersion},
    {.folder = "Mac arm64",      .since = 2020.02},
    {.folder = "Windows arm64",  .since = 2022.02},
    {.folder = "Linux arm64",    .since = 2022.04},
    {.folder = "WinUI x86-64",   .since = 2023.02, .twin = "Windows x86-64"},
    {.folder = "WinUI arm64",    .since = 2023.02, .twin = "Windows arm64"},
};
// clang-format on

// The part of that exact name; null for none.
inline const KnownPart *FindKnownPart(std::string_view folder) {
  for (const KnownPart &part : kKnownParts) {
    if (folder == part.folder) return &part;
  }
  return nullptr;
}

}  // namespace zrk::host

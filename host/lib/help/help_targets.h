// The targets a help page names under "Compatibility": each part of the
// package the pages are made from, with the first Xojo version that
// reads that part's folder (the xojo column of cmake/targets.tsv).  A
// library given alone is the one part a host on this platform loads.
#pragma once

#include <string>
#include <vector>

namespace zrk::host {

struct HelpTarget {
  std::string part;          // "Linux x86-64", as the package names the folder
  std::string firstVersion;  // "2022r4", "before 2020"; empty: a part not in the table
};

// The parts in the order given, each with its version.
std::vector<HelpTarget> HelpTargetsOf(const std::vector<std::string> &parts);

// The part this platform's host loads, alone.
std::vector<HelpTarget> OwnHelpTargets();

}  // namespace zrk::host

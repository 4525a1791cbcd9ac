// A unified diff over lines, as `diff -u` prints it: the two names, then
// each hunk of changes with up to three lines of context around it,
// under "@@ -first,count +first,count @@".  The edit is a shortest one
// (Myers' algorithm), so a line added or dropped shows as that line alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zrk::host {

// Empty when the lines are the same.
std::string UnifiedDiff(std::string_view fromName, const std::vector<std::string> &from,
                        std::string_view toName, const std::vector<std::string> &to);

}  // namespace zrk::host

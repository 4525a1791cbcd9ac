// The commands' table: every copy of the grammar is the text the table
// gives, and every form it shows is a line of its own command.
#include "host/lib/scripts/script_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace zrk::host {
namespace {

std::string SourceFile(const std::string &path) {
  std::ifstream file(std::string(ZRK_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  std::string out;
  for (const char c : text.str()) {
    if (c != '\r') out += c;
  }
  return out;
}

// The lines after the first that `opens` up to the next line `closing`.
template <typename Opens>
std::string Block(const std::string &text, Opens opens, const std::string &closing) {
  std::istringstream in(text);
  std::string block;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (inside && line == closing) return block;
    if (inside) block += line + "\n";
    if (!inside && opens(line)) inside = true;
  }
  return "(no closed block)";
}

TEST(ScriptGrammar, TheReadmeShowsTheTablesText) {
  const std::string marker = "<!-- scenario-script grammar:";
  std::string after = SourceFile("README.md");
  after = after.substr(std::min(after.find(marker), after.size()));
  ASSERT_EQ(after.rfind(marker, 0), 0U) << "the README's grammar block lost its marker";
  after = after.substr(after.find('\n') + 1);
  EXPECT_EQ(Block(
                after, [](const std::string &line) { return line == "```"; }, "```"),
            ScenarioScriptGrammar())
      << "write the README's block from ScenarioScriptGrammar()";
}

TEST(ScriptGrammar, TheHeaderShowsTheTablesText) {
  const std::string header = SourceFile("host/lib/scripts/scenario_script.h");
  EXPECT_EQ(Block(
                header, [](const std::string &line) { return line == "//"; }, "//"),
            ScenarioScriptGrammar("//   "))
      << "write the header's block from ScenarioScriptGrammar(\"//   \")";
}

TEST(ScriptGrammar, EachFormShownIsALineOfItsCommand) {
  for (std::size_t i = 0; i < kActionKindCount; ++i) {
    const ScriptCommand &command = CommandOf(static_cast<ActionKind>(i));
    std::istringstream grammar(command.grammar);
    for (std::string line; std::getline(grammar, line);) {
      if (line.front() == '\t') continue;  // goes on explaining
      const std::string form = line.substr(0, line.find('\t'));
      const Result<std::vector<Action>> parsed = ParseScenarioScript(form);
      ASSERT_TRUE(parsed) << form << ": " << parsed.Error();
      ASSERT_EQ(parsed->size(), 1U) << form;
      EXPECT_EQ((*parsed)[0].kind, command.kind) << form;
    }
    EXPECT_EQ(CommandNamed(command.keyword), &command);
  }
}

}  // namespace
}  // namespace zrk::host

// Scenario files: the script that a file gives back, the file lines that
// a run's errors name, and the text that replaces a file after a run.
#include "host/lib/scripts/scenario_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zrk::host {
namespace {

namespace fs = std::filesystem;

TEST(ScenarioFileTest, TheScriptIsTheLinesNotIndented) {
  struct Case {
    const char *what;
    std::string file;
    std::string script;
    std::vector<int> fileLines;
  };
  const Case cases[] = {
      {"a plain script", "load\ncall M.F\n", "load\ncall M.F\n", {1, 2}},
      {"what each line printed",
       "load\n  + SDK version 13\ncall M.F\n  = 2\n\t| tab\n",
       "load\ncall M.F\n",
       {1, 3}},
      {"comments and blank lines are the script's",
       "# F doubles.\n\nload\n  + class C\n   \n# end\n",
       "# F doubles.\n\nload\n   \n# end\n",
       {1, 2, 3, 5, 6}},
      {"the destructions at the end",
       "load\nnew c = C\n  = #1 C\nend of run\n  ~ #1 C destroyed\n",
       "load\nnew c = C\n",
       {1, 2}},
      {"\"end of run\" with nothing under it is a line of the script",
       "load\nend of run\n",
       "load\nend of run\n",
       {1, 2}},
      {"\"end of run\" before other lines is a line of the script",
       "end of run\n  ~ #1 C destroyed\nload\n",
       "end of run\nload\n",
       {1, 3}},
      {"a package's summary",
       "package P.xojo_plugin (ZIP): parts Linux x86-64; loading Linux x86-64/p.so\nload\n",
       "load\n",
       {2}},
      {"a folder's summary",
       "package P (folder): parts Windows arm64, Linux x86-64; loading Linux x86-64/p.so\nload\n",
       "load\n",
       {2}},
      {"a summary is the first line only",
       "load\npackage P (ZIP): parts Linux x86-64; loading Linux x86-64/p.so\n",
       "load\npackage P (ZIP): parts Linux x86-64; loading Linux x86-64/p.so\n",
       {1, 2}},
      {"a line like a summary is not one", "package P\nload\n", "package P\nload\n", {1, 2}},
      {"Windows line ends", "load\r\n  + class C\r\ncall M.F\r\n", "load\ncall M.F\n", {1, 3}},
      {"no line end at the end", "load\n  = 1", "load\n", {1}},
      {"empty", "", "", {}},
  };
  for (const Case &c : cases) {
    const ScenarioScript read = ReadScenario(c.file);
    EXPECT_EQ(read.script, c.script) << c.what;
    EXPECT_EQ(read.fileLines, c.fileLines) << c.what;
  }
}

TEST(ScenarioFileTest, ErrorsNameTheFileLine) {
  const ScenarioScript read = ReadScenario("load\n  + class C\n\n  = 1\ncall M.F\n");
  struct Case {
    std::string error;
    std::string shown;
  };
  const Case cases[] = {
      {"line 3: unknown member \"F\"", "line 5: unknown member \"F\""},
      {"line 1: cannot load the plug-in: x", "line 1: cannot load the plug-in: x"},
      {"line 4: past the script", "line 4: past the script"},
      {"line 0: none", "line 0: none"},
      {"line x: not a number", "line x: not a number"},
      {"cannot read the script", "cannot read the script"},
  };
  for (const Case &c : cases) EXPECT_EQ(read.AtFileLine(c.error), c.shown) << c.error;
  EXPECT_EQ(ScenarioScript{.script = "load\n"}.AtFileLine("line 1: x"), "line 1: x")
      << "a plain script's lines are the file's";
}

TEST(ScenarioFileTest, TheRunsOutputReplacesTheFile) {
  const std::string output = "# F doubles.\nload\n  + class C\ncall M.F(1)\n  = 2\n";
  struct Case {
    const char *what;
    std::string file;
    std::string output;
    std::string error;  // empty: the output is the new text
  };
  const Case cases[] = {
      {"new expectations", "# F doubles.\nload\ncall M.F(1)\n  = 3\n", output, ""},
      {"blanks the run does not show", "# F doubles.  \nload\r\ncall M.F(1)\t\n", output, ""},
      {"the run's own lines", "load\nnew c = C\n",
       "package P (ZIP): parts Linux x86-64; loading Linux x86-64/p.so\nload\nnew c = C\n  = #1 "
       "C\nend of run\n  ~ #1 C destroyed\n",
       ""},
      {"a line out of a channel message", "load\ncall M.F\n", "load\ncall M.F\n  | two\nlines\n",
       "the run printed \"lines\" at line 4, not indented and no line of the script: a scenario "
       "file cannot hold it"},
      {"a line the run left out", "load\ncall M.F\n", "load\n",
       "the run did not print the script's line 2, \"call M.F\""},
  };
  for (const Case &c : cases) {
    const Result<std::string> rewritten = RewriteScenario(c.file, c.output);
    EXPECT_EQ(rewritten.Error(), c.error) << c.what;
    if (rewritten) EXPECT_EQ(*rewritten, c.output) << c.what;
  }
}

std::string Contents(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

class ScenarioFileOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("zrk_scenario_file_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(ScenarioFileOnDisk, APlainScriptIsReadWhole) {
  const std::string text = "load\n  call M.F\n";
  Write(folder_ / "a.script", text);
  Write(folder_ / "a.scenario", text);
  const Result<ScriptFile> plain = ReadScriptFile((folder_ / "a.script").string());
  ASSERT_TRUE(plain) << plain.Error();
  EXPECT_EQ(plain->script.script, text);
  const Result<ScriptFile> scenario = ReadScriptFile((folder_ / "a.scenario").string());
  ASSERT_TRUE(scenario) << scenario.Error();
  EXPECT_EQ(scenario->text, text);
  EXPECT_EQ(scenario->script.script, "load\n");
  const std::string missing = (folder_ / "none.scenario").string();
  EXPECT_EQ(ReadScriptFile(missing).Error(), "cannot read the script " + missing);
}

TEST_F(ScenarioFileOnDisk, ReplacingLeavesTheNewTextAlone) {
  const fs::path file = folder_ / "a.scenario";
  Write(file, "load\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::perms before = fs::status(file).permissions();
  EXPECT_TRUE(ReplaceFile(file.string(), "load\n  + class C\n"));
  EXPECT_EQ(Contents(file), "load\n  + class C\n");
  EXPECT_EQ(fs::status(file).permissions(), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "nothing left beside it";

  // Through a link, the file it names (where links can be made: wine
  // makes one that it then does not follow).
  const fs::path link = folder_ / "link.scenario";
  std::error_code failure;
  fs::create_symlink(file, link, failure);
  if (!failure && fs::is_symlink(link, failure) && Contents(link) == Contents(file)) {
    EXPECT_TRUE(ReplaceFile(link.string(), "load\n"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(file), "load\n");
  }

  const std::string away = (folder_ / "no_folder" / "a.scenario").string();
  EXPECT_FALSE(ReplaceFile(away, "load\n"));
}

}  // namespace
}  // namespace zrk::host

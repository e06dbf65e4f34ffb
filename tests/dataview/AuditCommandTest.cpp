// The dataset command Audit, driven through its button and menu item on a
// copy of the bundled example: the findings in the message box and in the
// log pane, the dataset unchanged.
#include <cstdlib>

#include "EightBit.h"
#include "GuiTest.h"
#include "TestPaths.h"
#include "WxHost.h"

namespace {
class AuditCommandTest : public GuiTest {
 protected:
  TempFolder folder;
  std::string CopyExample() {
    EXPECT_EQ(std::system(("cp -r '" + std::string(ORVANEL_SOURCE_DIR) + "/examples/.' '" + folder.path + "'").c_str()),
              0);
    return folder.File("dataset.csv");
  }
};
}  // namespace

TEST_F(AuditCommandTest, NeedsAnOpenDataset) {
  Button(ID_AUDIT);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Command Audit Dataset.");
  EXPECT_EQ(prompts->messages[0].text, "It is required to open a dataset first before audit it.");
  EXPECT_EQ(prompts->messages[0].parent, frame);
}

TEST_F(AuditCommandTest, FindingsInTheBoxAndTheLog) {
  const std::string path = CopyExample();
  OpenDataset(path);
  prompts->messages.clear();
  // The instance files lie beside the dataset: their folder is asked once.
  prompts->Answer("folder", NameOfPath(folder.path));
  Button(ID_AUDIT);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Message");
  EXPECT_EQ(prompts->messages[0].text,
            "\nAudit of dataset.csv: 6 instances (6 loaded from their files), 1 record sets: no contradiction found.");
  EXPECT_NE(LogText().find("Audit of dataset.csv: 6 instances"), std::string::npos) << LogText();
  EXPECT_EQ(busyDialog, nullptr);

  // An upper bound below the critical path, and what it contradicts.
  std::string text = ReadAll(path);
  const std::string row = "\n1;instances/j301_1.sm;0;0;43;1;0;43;1;0;";
  ASSERT_NE(text.find(row), std::string::npos);
  text.replace(text.find(row), row.size(), "\n1;instances/j301_1.sm;0;0;43;1;0;37;1;0;");
  WriteAll(path, text);
  OpenDataset(path);
  prompts->messages.clear();
  Menu(ID_AUDIT);
  ASSERT_EQ(prompts->messages.size(), 1u);
  const std::string shown = prompts->messages[0].text.utf8_string();
  EXPECT_EQ(shown.rfind("\nAudit of dataset.csv: 6 instances (6 loaded from their files), 1 record sets: 3 findings\n"
                        " 1 lower bound above upper bound\n 1 optimum outside the bounds\n"
                        " 1 bound below the trivial lower bound (impossible)\n",
                        0),
            0u)
      << shown;
  EXPECT_NE(shown.find("\ninstance 1 (line 6): upper bound 37 (reference 1) below the critical path 38"),
            std::string::npos)
      << shown;
  EXPECT_NE(LogText().find("instance 1 (line 6): lower bound 43 (reference 1) above upper bound 37 (reference 1)"),
            std::string::npos)
      << LogText();
  EXPECT_EQ(ReadAll(path), text);  // the audit changes nothing
}

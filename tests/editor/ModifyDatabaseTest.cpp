// File, Modify Database: the editor opens modally; once it closes after a change the lists are
// rebuilt, and the reference pages too where the web version is installed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/Session.h"
#include "editor/DatabaseEditor.h"
#include "forms/InMemoryEditorWindow.h"
#include "forms/InMemoryMainWindow.h"
#include "support/EditorDatabase.h"
#include "support/FakePlatform.h"
#include "support/TempDirectory.h"

namespace torvane {
namespace {

using testing_support::EditorTestDatabase;

// The text must contain the exact line Metals=M: the new line goes in at the position found plus
// its 9 characters, and a failed find would wrap that sum to 8.
std::string WithThirdSubcategory() {
  std::string text = EditorTestDatabase();
  const std::string metals = "Metals=M\n";
  text.insert(text.find(metals) + metals.size(), "Gases=\n");
  return text;
}

// One course a visit to the editor can take, with the outcome expected. edit may be empty only
// where workingCopyBlocked is set, since the modal hook calls it unchecked.
struct ModifyCase {
  const char* name;
  bool answerTemplate;      // torvane.ht_ is installed
  bool workingCopyBlocked;  // the main file cannot be copied
  // What the user does in the open window.
  std::function<void(DatabaseEditor&, InMemoryEditorWindow&)> edit;
  bool rebuilt;
  int pagesWritten;
};

void PrintTo(const ModifyCase& c, std::ostream* os) {
  *os << c.name;
}

// Leaving the field already writes the new value, before any save: WriteThenCancel expects a
// rebuild after this and OnCancel alone.
void ChangeGasConstant(DatabaseEditor& editor, InMemoryEditorWindow& view) {
  view.entryList().SetListIndex(3);  // R
  editor.OnEntryChosen();
  view.field(1).SetText("8.3145");
  editor.OnFieldLeft(1);
}

const ModifyCase kCases[] = {
    {"NoWrite", true, false,
     [](DatabaseEditor& editor, InMemoryEditorWindow&) { editor.OnCancel(); }, false, 0},
    {"WriteWithoutTemplate", false, false,
     [](DatabaseEditor& editor, InMemoryEditorWindow& view) {
       ChangeGasConstant(editor, view);
       editor.OnSave();
     },
     true, 0},
    {"WriteWithTemplate", true, false,
     [](DatabaseEditor& editor, InMemoryEditorWindow& view) {
       ChangeGasConstant(editor, view);
       editor.OnSave();
     },
     true, 1},
    // Every write marks the database changed, even one into a copy that is then dropped.
    {"WriteThenCancel", true, false,
     [](DatabaseEditor& editor, InMemoryEditorWindow& view) {
       ChangeGasConstant(editor, view);
       editor.OnCancel();
     },
     true, 1},
    {"NotOpened", true, true, nullptr, false, 0},
};

class ModifyDatabaseTest : public testing::TestWithParam<ModifyCase> {
 protected:
  ModifyDatabaseTest() {
    directory.Write("TORVANE.INI", EditorTestDatabase());
    session = std::make_unique<Session>(ProgramFiles::In(directory.Path()), window, platform,
                                        SimplexSolver::ViewFactory{}, [this] {
                                          auto view = std::make_unique<InMemoryEditorWindow>();
                                          // Ownership goes to the caller; this plain pointer lets
                                          // the modal hook reach the same view while the window is
                                          // open.
                                          shownView = view.get();
                                          return view;
                                        });
    session->LoadConfiguration();
    session->controller.FillLists();
  }

  testing_support::TempDirectory directory;
  InMemoryMainWindow window;
  testing_support::FakePlatform platform;
  // Declared after the directory, window and platform it works with, so it is destroyed before
  // them.
  std::unique_ptr<Session> session;
  InMemoryEditorWindow* shownView = nullptr;
};

TEST_P(ModifyDatabaseTest, RebuildsWhatTheChangeCalledFor) {
  const ModifyCase& c = GetParam();
  MainWindowController& controller = session->controller;
  if (c.answerTemplate) directory.Write("torvane.ht_", "<html>%%x%%</html>");
  // A folder with something in it takes the working copy's name, so no file can be created there
  // and the editor is never shown.
  if (c.workingCopyBlocked) std::filesystem::create_directories(directory.File("TORVANE.IN_/x"));
  int pagesWritten = 0;
  int menuItemsWhenWritten = -1;
  controller.SetReferencePagesWriter([&] {
    ++pagesWritten;
    menuItemsWhenWritten = controller.ConstantsMenuCount();
  });
  // Shows the side list, so that finding it hidden at the end proves OnModifyDatabase hid it, in
  // the cases without a rebuild too.
  controller.OnConstantsMenu(1);
  ASSERT_TRUE(window.sideList().Visible());
  // Another program adds a subcategory: only a rebuild of the lists shows it.
  directory.Write("TORVANE.INI", WithThirdSubcategory());
  // Runs inside OnModifyDatabase in place of the user. The reference cast throws if the window
  // shown is not the editor, and a failed ASSERT leaves only this lambda, not the test.
  platform.onShowModal = [&](ModalWindow& shown) {
    auto& editor = dynamic_cast<DatabaseEditor&>(shown);
    ASSERT_NE(shownView, nullptr);
    EXPECT_EQ(shownView->Events(), &editor);
    c.edit(editor, *shownView);
  };
  // The flag is already set beforehand, yet NoWrite and NotOpened expect no rebuild: only a write
  // made during the call below may count.
  session->ini.SetDatabaseChanged(true);
  controller.OnModifyDatabase();

  EXPECT_EQ(platform.modalShows, c.workingCopyBlocked ? 0 : 1);
  EXPECT_FALSE(window.sideList().Visible()) << "hidden until the next list is chosen";
  // TORVANE.INI lists three subcategories on disk by now, so 2 means the menu still shows what the
  // fixture loaded.
  EXPECT_EQ(controller.ConstantsMenuCount(), c.rebuilt ? 3 : 2);
  EXPECT_EQ(pagesWritten, c.pagesWritten);
  if (pagesWritten > 0) {
    EXPECT_EQ(menuItemsWhenWritten, 3) << "the pages come after the lists";
  }
  EXPECT_EQ(session->ini.CurrentIniFile(), directory.File("TORVANE.INI"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ModifyDatabaseTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ModifyCase>& info) {
                           return info.param.name;
                         });

// No writer is set although the template is installed, so OnModifyDatabase has to finish the
// rebuild without one.
TEST(ModifyDatabase, WithoutAPagesWriterTheListsAreStillRebuilt) {
  testing_support::TempDirectory directory;
  directory.Write("TORVANE.INI", EditorTestDatabase());
  directory.Write("torvane.ht_", "<html></html>");
  InMemoryMainWindow window;
  testing_support::FakePlatform platform;
  Session session(ProgramFiles::In(directory.Path()), window, platform);
  session.LoadConfiguration();
  session.controller.FillLists();
  directory.Write("TORVANE.INI", WithThirdSubcategory());
  platform.onShowModal = [](ModalWindow& shown) {
    auto& editor = dynamic_cast<DatabaseEditor&>(shown);
    editor.OnButton(DatabaseEditor::kNewEntry);
    // The in-memory view the session makes by default: the entry goes in through its fields.
    editor.SplitToFields("h\t6.626E-34\tPlanck");
    editor.OnFieldLeft(2);
    editor.OnSave();
  };
  session.controller.OnModifyDatabase();
  EXPECT_EQ(platform.modalShows, 1);
  // The tab-separated parts end up as first=second|third, and the line breaks on both sides make
  // sure the whole line matches.
  EXPECT_THAT(directory.Read("TORVANE.INI"), testing::HasSubstr("\nh=6.626E-34|Planck\n"));
  // Gases was on disk before the editor opened, so it survives the save and the rebuilt menu
  // counts 3.
  EXPECT_EQ(session.controller.ConstantsMenuCount(), 3);
}

}  // namespace
}  // namespace torvane

#include "editor/DatabaseEditor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "editor/EditorTexts.h"
#include "forms/EditorWindowLayout.h"
#include "forms/InMemoryEditorWindow.h"
#include "forms/KeyCodes.h"
#include "support/EditorDatabase.h"
#include "support/LayoutCheck.h"
#include "support/SessionFixture.h"

namespace torvane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing_support::EditorTestDatabase;
using testing_support::SessionFixture;

constexpr const char* kMainFile = "TORVANE.INI";
constexpr const char* kWorkingCopy = "TORVANE.IN_";

// What stands at the working copy's place: its text, or a mark for a folder.
std::string WorkingCopyState(const testing_support::TempDirectory& directory) {
  // A folder has no text to read, so it is told apart first.
  if (std::filesystem::is_directory(directory.File(kWorkingCopy))) return "(a folder)";
  return directory.Read(kWorkingCopy);
}

// The editor gets the fixture's own platform and session parts, which is why the tests can see its
// effects through session and platform.
EditorParts PartsOf(SessionFixture& fixture) {
  Session& session = *fixture.session;
  return {fixture.platform, session.ini, session.store, session.lists, session.files};
}

class DatabaseEditorTest : public testing::Test, public SessionFixture {
 protected:
  // Base classes are built before members, so PartsOf can already use the session here. view is
  // declared above editor for the same reason: it exists when the editor takes it and is destroyed
  // after it.
  DatabaseEditorTest() : SessionFixture(EditorTestDatabase()), editor(PartsOf(*this), view) {}

  void Open() { ASSERT_TRUE(editor.Open()); }

  // Chooses the line of an entry as a click on it would.
  void Choose(const std::string& abbreviation) {
    const ListBox& list = view.entryList();
    for (int line = 0; line < list.ListCount(); ++line) {
      if (list.Item(line).rfind(abbreviation + "\t", 0) == 0) {
        view.entryList().SetListIndex(line);
        editor.OnEntryChosen();
        return;
      }
    }
    FAIL() << "no line of " << abbreviation;
  }

  // Types the three fields of an entry and leaves the description field.
  void Enter(const std::string& abbreviation, const std::string& value,
             const std::string& description) {
    view.field(0).SetText(abbreviation);
    view.field(1).SetText(value);
    view.field(2).SetText(description);
    editor.OnFieldLeft(2);
  }

  // Starts a new entry (the OK button), types it and leaves the last field.
  void EnterNew(const std::string& abbreviation, const std::string& value,
                const std::string& description = "") {
    editor.OnButton(DatabaseEditor::kNewEntry);
    Enter(abbreviation, value, description);
  }

  // Types a subcategory name and presses Enter.
  void TypeSubcategory(const std::string& name) {
    view.categoryBox(1).SetText(name);
    int key = kEnterKey;
    editor.OnCategoryKey(1, key);
    EXPECT_EQ(key, 0) << "Enter is swallowed";
  }

  std::vector<std::string> Lines() {
    const auto& items = view.entryList().Items();
    return {items.begin(), items.end()};
  }
  std::vector<std::string> Fields() {
    return {view.field(0).Text(), view.field(1).Text(), view.field(2).Text()};
  }
  std::string SelectedLine() { return view.entryList().Item(view.entryList().ListIndex()); }
  std::string WorkingCopy() const { return directory.Read(kWorkingCopy); }
  std::string MainFile() const { return directory.Read(kMainFile); }

  InMemoryEditorWindow view;
  DatabaseEditor editor;
  // The same text the fixture was built with, kept as the measure for "nothing was written".
  const std::string original = EditorTestDatabase();
};

TEST(EditorWindowDesign, DesignStateAtStart) {
  InMemoryEditorWindow window;
  const int found = testing_support::ExpectViewMatchesLayout(
      editor_window::kControls, [&](std::string_view name) { return window.ControlNamed(name); });
  EXPECT_EQ(found, 14) << "every control";
  EXPECT_TRUE(window.categoryBox(0).HasFocus()) << "first in the tab order";
}

TEST_F(DatabaseEditorTest, OpensOnTheFirstConstantsSubcategoryWithTheBlankLineChosen) {
  session->ini.SetDatabaseChanged(false);
  Open();
  EXPECT_EQ(session->ini.CurrentIniFile(), directory.File(kWorkingCopy));
  EXPECT_EQ(WorkingCopy(), original) << "the copy is byte for byte the main file";
  ComboBox& category = view.categoryBox(0);
  EXPECT_EQ(category.ListCount(), 2);
  EXPECT_EQ(category.Item(0), "Examples");
  EXPECT_EQ(category.Text(), "Constants");
  ComboBox& subcategory = view.categoryBox(1);
  ASSERT_EQ(subcategory.ListCount(), 3);
  EXPECT_EQ(subcategory.Item(0), "<NEW>");
  EXPECT_EQ(subcategory.Item(2), "Metals");
  EXPECT_EQ(subcategory.Text(), "Physical");
  EXPECT_EQ(session->lists.ListCategory(), "Constants");
  EXPECT_EQ(session->lists.ListSubcategory(), "Physical");
  EXPECT_THAT(Lines(),
              ElementsAre("", "c\t2.998E8\t", "NA\t6.022E23\tAvogadro", "R\t8.314\tgas constant"));
  EXPECT_EQ(view.entryList().ListIndex(), 0);
  EXPECT_EQ(editor.EditedLine(), 0);
  EXPECT_THAT(Fields(), ElementsAre("", "", ""));
  EXPECT_EQ(view.entryList().CurrentTabStops(), (TabStops{85, 160, 250, 300, 400}));
  EXPECT_FALSE(platform.busyCursor);
  EXPECT_FALSE(session->ini.DatabaseChanged()) << "reading writes nothing";

  category.SetListIndex(0);
  editor.OnCategoryChosen(0);
  EXPECT_EQ(subcategory.Text(), "Basics");
  EXPECT_THAT(Lines(), ElementsAre("", "water\tMW(H2O)\tmolar mass of water"));
  EXPECT_EQ(view.entryList().CurrentTabStops(), (TabStops{85, 159, 160, 250, 400}));
}

TEST_F(DatabaseEditorTest, AChangedValueRewritesTheKeyAndItsLine) {
  Open();
  Choose("R");
  EXPECT_THAT(Fields(), ElementsAre("R", "8.314", "gas constant"));
  EXPECT_EQ(editor.EditedLine(), 3);
  Enter("R", "  8.3145 ", "gas constant");
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_THAT(WorkingCopy(), HasSubstr("\nR=8.3145|gas constant\n"));
  EXPECT_THAT(Lines(),
              ElementsAre("", "c\t2.998E8\t", "NA\t6.022E23\tAvogadro", "R\t8.3145\tgas constant"));
  EXPECT_EQ(SelectedLine(), "R\t8.3145\tgas constant");
  EXPECT_THAT(Fields(), ElementsAre("R", "8.3145", "gas constant")) << "blanks removed";
  EXPECT_TRUE(view.field(0).HasFocus());
  EXPECT_TRUE(session->ini.DatabaseChanged());
  EXPECT_EQ(MainFile(), original);

  Enter("R", "8.3145", "");
  EXPECT_THAT(WorkingCopy(), HasSubstr("\nR=8.3145\n")) << "no description: the value alone";
}

TEST_F(DatabaseEditorTest, NothingIsStoredWithoutAbbreviationAndValueOrWithoutAChange) {
  Open();
  // Cleared after opening, so a set flag at the end could come only from the entries below.
  session->ini.SetDatabaseChanged(false);
  // A value or an abbreviation made of blanks counts as empty once trimmed.
  EnterNew("h", "   ", "Planck");
  EnterNew("  ", "1", "");
  Choose("R");
  // Trimmed, these texts equal the stored ones, so there is no change to write.
  Enter(" R", "8.314", "gas constant ");
  EXPECT_FALSE(session->ini.DatabaseChanged());
  EXPECT_EQ(WorkingCopy(), original);
  // The blank line and the three entries of Physical.
  EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(DatabaseEditorTest, ANewEntryIsStoredListedAndChosen) {
  Open();
  EnterNew("h", "6.626E-34", "Planck");
  EXPECT_THAT(WorkingCopy(), HasSubstr("\nc=2.998E8\nh=6.626E-34|Planck\n"))
      << "appended to its section";
  EXPECT_THAT(Lines(), ElementsAre("", "c\t2.998E8\t", "h\t6.626E-34\tPlanck",
                                   "NA\t6.022E23\tAvogadro", "R\t8.314\tgas constant"));
  EXPECT_EQ(editor.EditedLine(), 2);
  EXPECT_EQ(SelectedLine(), "h\t6.626E-34\tPlanck");
  EXPECT_TRUE(platform.questions.empty());
}

// Storing on the way from one field to the next leaves the focus where the user went; Enter,
// which stores in place, sends it back to the abbreviation.
TEST_F(DatabaseEditorTest, AfterStoringTheFocusStaysInTheFieldTheUserWentTo) {
  const struct {
    int left;
    int focusedAfter;  // where the user went; -1: the focus stayed in the field left (Enter)
    int expected;
  } cases[] = {{1, 2, 2}, {2, 1, 1}, {0, 1, 1}, {1, -1, 0}, {2, -1, 0}};
  Open();
  int n = 0;
  for (const auto& c : cases) {
    editor.OnButton(DatabaseEditor::kNewEntry);
    view.field(0).SetText("K" + std::to_string(n++));
    view.field(1).SetText("1");
    view.field(c.focusedAfter < 0 ? c.left : c.focusedAfter).SetFocus();
    editor.OnFieldLeft(c.left);
    EXPECT_TRUE(view.field(c.expected).HasFocus()) << c.left << " to " << c.focusedAfter;
  }
}

TEST_F(DatabaseEditorTest, AConstantsAbbreviationWithABlankOrTabIsRefused) {
  Open();
  for (const char* abbreviation : {"MY K", "MY\tK"}) {
    platform.messages.clear();
    EnterNew(abbreviation, "1", "");
    ASSERT_EQ(platform.messages.size(), 1u) << abbreviation;
    EXPECT_THAT(platform.messages[0].text, HasSubstr("blank"));
    EXPECT_THAT(WorkingCopy(), Not(HasSubstr("MY")));
  }
}

// An abbreviation that a line shows already (keys ignore letter case) names the same key: its
// old line would show a value the file no longer holds.
TEST_F(DatabaseEditorTest, ANewEntryUnderAShownAbbreviationReplacesItsLine) {
  Open();
  EnterNew("r", "8.3", "");
  // The file keeps the spelling of the existing key, R, while the list shows the abbreviation as
  // typed, r. The old description goes, because the new entry has none.
  EXPECT_THAT(WorkingCopy(), HasSubstr("\nR=8.3\n"));
  EXPECT_THAT(Lines(), ElementsAre("", "c\t2.998E8\t", "NA\t6.022E23\tAvogadro", "r\t8.3\t"));
}

// The parameter is the answer to the rename question: true for Yes, false for No.
class RenameTest : public DatabaseEditorTest, public testing::WithParamInterface<bool> {};

TEST_P(RenameTest, YesRenamesAndNoCopies) {
  const bool yes = GetParam();
  Open();
  Choose("NA");
  // Queued before Enter, because leaving the last field is what asks.
  platform.yesNoAnswers = {yes};
  Enter("NAv", "6.022E23", "Avogadro");
  EXPECT_THAT(platform.questions, ElementsAre("Do you want to replace NA with NAv?"));
  EXPECT_THAT(platform.questionTitles, ElementsAre("Modify Database"));
  // Stored under the new key with either answer; the answer decides only whether the old key goes.
  EXPECT_THAT(WorkingCopy(), HasSubstr("\nNAv=6.022E23|Avogadro\n"));
  const std::string oldLine = "NA\t6.022E23\tAvogadro";
  const std::string newLine = "NAv\t6.022E23\tAvogadro";
  if (yes) {
    // The line break in front ties the match to the start of a line, and the equals sign keeps NAv
    // from matching.
    EXPECT_THAT(WorkingCopy(), Not(HasSubstr("\nNA=")));
    EXPECT_THAT(Lines(), ElementsAre("", "c\t2.998E8\t", newLine, "R\t8.314\tgas constant"));
  } else {
    EXPECT_THAT(WorkingCopy(), HasSubstr("\nNA=6.022E23|Avogadro\n"));
    EXPECT_THAT(Lines(),
                ElementsAre("", "c\t2.998E8\t", oldLine, newLine, "R\t8.314\tgas constant"));
  }
  // The new line is the chosen one in both cases, also when the old one stays beside it.
  EXPECT_EQ(SelectedLine(), newLine);
}

INSTANTIATE_TEST_SUITE_P(Answers, RenameTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           // Gives the two runs readable names, ending in /Yes and /No instead of
                           // a number.
                           return info.param ? "Yes" : "No";
                         });

// The new key would be written over the old one in place and then deleted with it.
TEST_F(DatabaseEditorTest, ARenameInLetterCaseAloneKeepsTheEntry) {
  Open();
  Choose("NA");
  Enter("Na", "6.022E23", "Avogadro");
  // The key takes the new spelling here, unlike a new entry typed under a shown abbreviation,
  // which leaves the key as it was.
  EXPECT_THAT(WorkingCopy(), HasSubstr("\nNa=6.022E23|Avogadro\n"));
  EXPECT_THAT(WorkingCopy(), Not(HasSubstr("\nNA=")));
  EXPECT_THAT(Lines(),
              ElementsAre("", "c\t2.998E8\t", "Na\t6.022E23\tAvogadro", "R\t8.314\tgas constant"));
}

TEST_F(DatabaseEditorTest, EnterInTheAbbreviationFieldMovesOnAndStoresAChange) {
  Open();
  editor.OnButton(DatabaseEditor::kNewEntry);
  view.field(0).SetText("h");
  int key = kEnterKey;
  editor.OnFieldKey(0, key);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(view.field(1).HasFocus());
  EXPECT_EQ(WorkingCopy(), original) << "a new entry without its value waits";

  Choose("c");
  view.field(0).SetText("c0");
  platform.yesNoAnswers = {true};
  key = kEnterKey;
  editor.OnFieldKey(0, key);
  EXPECT_THAT(platform.questions, ElementsAre("Do you want to replace c with c0?"));
  EXPECT_THAT(WorkingCopy(), HasSubstr("\nc0=2.998E8\n"));

  view.field(1).SetText("3E8");
  key = kEnterKey;
  editor.OnFieldKey(1, key);
  EXPECT_EQ(key, 0);
  EXPECT_THAT(WorkingCopy(), HasSubstr("\nc0=3E8\n"));
  key = 'x';
  editor.OnFieldKey(2, key);
  EXPECT_EQ(key, 'x') << "other keys are typed";
  key = 'x';
  editor.OnEntryListKeyDown(key);
  EXPECT_EQ(key, 0) << "the list takes no keys";
}

TEST_F(DatabaseEditorTest, DeleteRemovesTheChosenEntryWithoutAQuestion) {
  Open();
  Choose("c");
  editor.OnButton(DatabaseEditor::kDelete);
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_THAT(WorkingCopy(), Not(HasSubstr("\nc=")));
  EXPECT_THAT(Lines(), ElementsAre("", "NA\t6.022E23\tAvogadro", "R\t8.314\tgas constant"));
  // The fields no longer stand for a line of the list: they take a new entry.
  EXPECT_EQ(view.entryList().ListIndex(), 0);
  EXPECT_EQ(editor.EditedLine(), 0);
  EXPECT_THAT(Fields(), ElementsAre("", "", ""));
}

TEST_F(DatabaseEditorTest, DeleteWithTheBlankLineOrNoLineChosenDoesNothing) {
  Open();
  session->ini.SetDatabaseChanged(false);
  for (int line : {0, -1}) {
    view.entryList().SetListIndex(line);
    editor.OnButton(DatabaseEditor::kDelete);
  }
  EXPECT_FALSE(session->ini.DatabaseChanged());
  EXPECT_EQ(WorkingCopy(), original);
  EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(DatabaseEditorTest, EnterInTheSubcategoryBoxChoosesOrCreates) {
  Open();
  ComboBox& subcategory = view.categoryBox(1);
  TypeSubcategory("  metals ");
  EXPECT_TRUE(platform.questions.empty()) << "an existing one in other letter case";
  EXPECT_EQ(subcategory.ListIndex(), 2);
  EXPECT_EQ(session->lists.ListSubcategory(), "Metals");
  EXPECT_THAT(Lines(), ElementsAre("", "Fe\t55.85\tiron"));

  TypeSubcategory("   ");
  platform.yesNoAnswers = {false};
  TypeSubcategory("Gases");
  EXPECT_THAT(platform.questions,
              ElementsAre("Do you want to create a new category of Constants?"));
  EXPECT_EQ(subcategory.ListCount(), 3);

  platform.yesNoAnswers = {true};
  TypeSubcategory(" Gases");
  ASSERT_EQ(subcategory.ListCount(), 4);
  EXPECT_EQ(subcategory.Text(), "Gases");
  EXPECT_EQ(session->lists.ListSubcategory(), "Gases");
  EXPECT_THAT(Lines(), ElementsAre(""));
  EnterNew("k", "1.380649E-23", "Boltzmann");
  EXPECT_THAT(WorkingCopy(), HasSubstr("\n[Constants-Gases]\nk=1.380649E-23|Boltzmann\n"));
  EXPECT_EQ(session->ini.ReadIniSection("Constants"), std::string("Physical\0Metals\0", 16))
      << "the category's own list is not changed";

  const std::size_t asked = platform.questions.size();
  TypeSubcategory("Gases");
  EXPECT_EQ(platform.questions.size(), asked) << "the chosen one again: nothing happens";
  int key = kEnterKey;
  editor.OnCategoryKey(0, key);
  EXPECT_EQ(key, 0);
  key = 'g';
  editor.OnCategoryKey(1, key);
  EXPECT_EQ(key, 'g');
}

TEST_F(DatabaseEditorTest, CancelLeavesTheMainFileAsItWas) {
  Open();
  Choose("R");
  Enter("R", "8.3145", "gas constant");
  Choose("NA");
  platform.yesNoAnswers = {true};
  Enter("NAv", "6.022E23", "Avogadro");
  Choose("c");
  editor.OnButton(DatabaseEditor::kDelete);
  EnterNew("h", "6.626E-34");
  editor.OnCancel();
  EXPECT_TRUE(view.Closed());
  EXPECT_TRUE(editor.Closed());
  EXPECT_EQ(MainFile(), original) << "byte for byte";
  EXPECT_EQ(session->ini.CurrentIniFile(), directory.File(kMainFile));
  const std::string copy = WorkingCopy();
  for (const char* change :
       {"\nR=8.3145|gas constant\n", "\nNAv=6.022E23|Avogadro\n", "\nh=6.626E-34\n"}) {
    EXPECT_THAT(copy, HasSubstr(change));
  }
  EXPECT_THAT(copy, Not(HasSubstr("\nc=")));
  EXPECT_EQ(session->ini.ReadIniValue("Constants", "Physical", "R"), "8.314");
}

TEST_F(DatabaseEditorTest, SaveReplacesTheMainFile) {
  Open();
  EXPECT_EQ(session->store.Load(directory.File(kMainFile)).Value("Constants-Physical", "R"),
            "8.314|gas constant")
      << "the main file is in the cache";
  Choose("R");
  Enter("R", "8.3145", "gas constant");
  editor.OnSave();
  EXPECT_TRUE(view.Closed());
  EXPECT_EQ(MainFile(), WorkingCopy());
  EXPECT_THAT(MainFile(), HasSubstr("\nR=8.3145|gas constant\n"));
  EXPECT_EQ(session->ini.CurrentIniFile(), directory.File(kMainFile));
  EXPECT_EQ(session->ini.ReadIniValue("Constants", "Physical", "R"), "8.3145");
  EXPECT_TRUE(platform.messages.empty());
}

// A stale working copy would be edited and saved over the newer main file.
TEST(DatabaseEditorOpening, WithoutACopyOfTheMainFileTheEditorDoesNotOpen) {
  const struct {
    const char* name;
    std::function<void(const testing_support::TempDirectory&)> spoil;
  } cases[] = {
      {"main file missing",
       [](const auto& directory) {
         directory.Write(kWorkingCopy, "[Constants-Physical]\nold=1\n");
         std::filesystem::remove(directory.File(kMainFile));
       }},
      {"working copy cannot be replaced",
       [](const auto& directory) {
         std::filesystem::create_directory(directory.File(kWorkingCopy));
         directory.Write(std::string(kWorkingCopy) + "/inside", "x");
       }},
  };
  for (const auto& c : cases) {
    SessionFixture fixture(EditorTestDatabase());
    c.spoil(fixture.directory);
    const std::string staleCopy = WorkingCopyState(fixture.directory);
    InMemoryEditorWindow view;
    DatabaseEditor editor(PartsOf(fixture), view);
    EXPECT_FALSE(editor.Open()) << c.name;
    const std::string mainFile = fixture.directory.File(kMainFile);
    EXPECT_EQ(fixture.session->ini.CurrentIniFile(), mainFile) << c.name;
    ASSERT_EQ(fixture.platform.messages.size(), 1u) << c.name;
    EXPECT_EQ(fixture.platform.messages[0].text,
              text::MainFileNotCopied(mainFile, fixture.directory.File(kWorkingCopy)));
    EXPECT_EQ(fixture.platform.messages[0].title, "Modify Database");
    EXPECT_EQ(fixture.platform.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(WorkingCopyState(fixture.directory), staleCopy) << c.name << ": left alone";
    EXPECT_EQ(view.entryList().ListCount(), 0) << c.name;
  }
}

TEST_F(DatabaseEditorTest, ASaveThatCannotReplaceTheMainFileKeepsTheWindowOpen) {
  Open();
  Choose("R");
  Enter("R", "8.3145", "gas constant");
  const std::string mainFile = directory.File(kMainFile);
  std::filesystem::remove(mainFile);
  std::filesystem::create_directory(mainFile);  // a rename cannot replace it
  directory.Write(std::string(kMainFile) + "/inside", "x");
  editor.OnSave();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text,
            text::MainFileNotReplaced(mainFile, directory.File(kWorkingCopy)));
  EXPECT_FALSE(view.Closed());
  EXPECT_EQ(session->ini.CurrentIniFile(), directory.File(kWorkingCopy));
  EXPECT_THAT(WorkingCopy(), HasSubstr("\nR=8.3145|gas constant\n"));

  std::filesystem::remove_all(mainFile);
  directory.Write(kMainFile, original);
  editor.OnSave();
  EXPECT_TRUE(view.Closed());
  EXPECT_THAT(MainFile(), HasSubstr("\nR=8.3145|gas constant\n"));
}

// Each case types one entry (or first creates a subcategory) that the file cannot hold.
struct UnstorableCase {
  const char* name;
  const char* subcategory;  // "" = stay in Physical
  const char* abbreviation;
  const char* value;
  const char* description;
  // The first sentence of the message; the test adds the second, which is the same in all cases.
  const char* message;
};

// GoogleTest finds this by argument type and prints the case's name. Without it, a failure would
// show the struct as raw bytes.
void PrintTo(const UnstorableCase& c, std::ostream* os) {
  *os << c.name;
}

class UnstorableEntryTest : public DatabaseEditorTest,
                            public testing::WithParamInterface<UnstorableCase> {};

TEST_P(UnstorableEntryTest, IsNotDroppedSilently) {
  const UnstorableCase& c = GetParam();
  Open();
  // Done before the lines are noted and the flag is cleared, so the checks below compare with the
  // state just before the entry.
  if (*c.subcategory != '\0') TypeSubcategory(c.subcategory);
  const std::vector<std::string> lines = Lines();
  session->ini.SetDatabaseChanged(false);
  EnterNew(c.abbreviation, c.value, c.description);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, std::string(c.message) + " The entry is not stored.");
  EXPECT_EQ(platform.messages[0].title, "Modify Database");
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::Exclamation);
  // The typed text stays in the fields, so it can be corrected instead of typed again.
  EXPECT_THAT(Fields(), ElementsAre(c.abbreviation, c.value, c.description)) << "kept";
  EXPECT_EQ(Lines(), lines);
  EXPECT_FALSE(session->ini.DatabaseChanged());
  // Holds for the new subcategory too: naming it has written no section to the file.
  EXPECT_EQ(WorkingCopy(), original);
}

// Each character has a meaning in the file's own format. An equals sign ends the key, a bracket
// marks a section line, a semicolon starts a comment, and a line break ends the entry. The bar
// parts value from description: x=1|2 would read back as the value 1 with the description 2.
INSTANTIATE_TEST_SUITE_P(
    Characters, UnstorableEntryTest,
    testing::Values(UnstorableCase{"EqualsInAbbreviation", "", "a=b", "1", "",
                                   "An abbreviation cannot hold the character \"=\"."},
                    UnstorableCase{"BracketStartsAbbreviation", "", "[x", "1", "",
                                   "An abbreviation cannot begin with the character \"[\"."},
                    UnstorableCase{"SemicolonStartsAbbreviation", "", ";x", "1", "",
                                   "An abbreviation cannot begin with the character \";\"."},
                    UnstorableCase{"LineBreakInValue", "", "x", "1\n2", "",
                                   "A value cannot hold a line break."},
                    UnstorableCase{"BarInValue", "", "x", "1|2", "",
                                   "A value cannot hold the character \"|\"."},
                    UnstorableCase{"LineBreakInDescription", "", "x", "1", "one\r\ntwo",
                                   "A description cannot hold a line break."},
                    UnstorableCase{"BracketInNewSubcategory", "Odd]", "x", "1", "",
                                   "A subcategory name cannot hold the character \"]\"."}),
    [](const testing::TestParamInfo<UnstorableCase>& info) { return info.param.name; });

}  // namespace
}  // namespace torvane

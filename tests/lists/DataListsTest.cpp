/*
 * Follows constants, examples and contributed entries from two ini files into the menus, the side
 * list and the entry line, and checks how a name in angle brackets is resolved. FillLists builds
 * the menus, a menu choice fills the side list, and choosing a line there inserts text or runs an
 * example, so tests of a choice call the controller in that order. Looking into the contributed
 * file must leave the main ini file as the current one.
 */
#include "lists/DataLists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/DatabaseFixture.h"

namespace torvane {
namespace {

using testing::ElementsAre;
using testing_support::DatabaseFixture;

// GoogleTest builds a new object for each test, so rewritten ini files, options and memories start
// afresh every time.
class DataListsTest : public testing::Test {
 protected:
  Session& session() { return *fixture.session; }
  DataLists& lists() { return session().lists; }
  MainWindowController& controller() { return session().controller; }

  std::string Resolve(const std::string& name) {
    // The index of a matching memory is dropped here; AMemoryOfThatFormulaWins checks it.
    int memoryIndex = -1;
    return session().constants.ResolveConstant(name, memoryIndex, session().state.memories);
  }

  std::vector<std::string> Captions(InMemoryMenuItemArray& menu) {
    std::vector<std::string> captions;
    // Item 0 is the hidden placeholder, which stays even in an empty menu, so it is left out of
    // the captions.
    for (int index : menu.Indexes()) {
      if (index > 0) captions.push_back(menu.Item(index).Caption());
    }
    return captions;
  }

  DatabaseFixture fixture;
};

TEST_F(DataListsTest, MenusHoldTheSubcategories) {
  EXPECT_THAT(Captions(fixture.window.constantsMenu()), ElementsAre("Physical", "Metals", "F(X)"));
  EXPECT_THAT(Captions(fixture.window.examplesMenu()), ElementsAre("Basics"));
  EXPECT_THAT(Captions(fixture.window.contributedMenu()), ElementsAre("Metals", "Misc"));
  EXPECT_FALSE(fixture.window.constantsMenu().Item(0).Visible());
  EXPECT_EQ(controller().ConstantsMenuCount(), 3);
}

TEST_F(DataListsTest, RebuildingLeavesNoStaleItem) {
  // The menu shrinks from two items to one and then to none; items left from the longer list would
  // show up in the captions.
  fixture.directory.Write("TORVANEC.INI", "[Contributed]\nMisc=\n");
  controller().FillLists();
  EXPECT_THAT(Captions(fixture.window.contributedMenu()), ElementsAre("Misc"));
  fixture.directory.Write("TORVANEC.INI", "");
  controller().FillLists();
  EXPECT_TRUE(Captions(fixture.window.contributedMenu()).empty());
  EXPECT_EQ(fixture.window.contributedMenu().Indexes(), std::vector<int>{0})
      << "the placeholder only";
}

TEST_F(DataListsTest, RadicalKeysHoldBothFiles) {
  const std::string sep(1, '\0');
  EXPECT_EQ(lists().Database().RadicalKeys(), sep + "Me" + sep + "Et" + sep + "EtOH" + sep + "Ac" +
                                                  sep + "Hx" + sep + sep + sep + "Cx" + sep + "Na" +
                                                  sep + sep);
  // The length of the main file's part, where the contributed part begins. Each part has a
  // separator before every key and two at its end: five keys of 2+2+4+2+2 = 12 characters plus 5+2
  // separators make 19.
  EXPECT_EQ(lists().Database().ConstantRadicalsLength(), 19u);
}

TEST_F(DataListsTest, ResolveConstant) {
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"<NA>", "6.02214076E23"},
      {"<na>", "6.02214076E23"},
      {"< N A >", "6.02214076E23"},
      {"<M1>", "111"},  // prefix M of Metals: 1 in Metals
      {"<MFE>", "55.845"},
      {"<MZZ>", ""},       // the first matching prefix ends the walk
      {"<MASS>", "42"},    // contributed, prefix-less
      {"<MX1>", "77"},     // contributed, prefix MX, though the main prefix M matched first
      {"<SQ(X)>", "X^2"},  // functions of X only among the functions of X
      {"<CTOK(X)>", "X+273.15"},
      {"<R(X)>", ""},
      {"<Q>", ""},
      {"<>", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Resolve(c.name), c.value) << c.name;
  // The table includes names found in the contributed file, yet the main file must be current
  // again afterwards.
  EXPECT_EQ(session().ini.CurrentIniFile(), session().files.mainIniFile);
}

TEST_F(DataListsTest, AMemoryOfThatFormulaWins) {
  session().state.memories.Add(7, "<NA>", 0);
  session().state.memories.Add(-2, "<Q>", 0);
  int index = 0;
  // The memory's value 7 wins over the database's 6.02214076E23. A positive value comes back with
  // a blank in the sign's place, and the index counts from 1.
  EXPECT_EQ(session().constants.ResolveConstant("<NA>", index, session().state.memories), " 7");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(session().constants.ResolveConstant("<q>", index, session().state.memories), "-2");
  EXPECT_EQ(index, 2);
}

TEST_F(DataListsTest, PrefixlessSubcategoryFirstThenPrefix) {
  // With a prefix-less subcategory listed first, M1 is looked up there before the prefix applies.
  fixture.directory.Write("TORVANE.INI",
                          testing_support::SmallDatabase() + "[Constants-Physical]\nM1=5\n");
  EXPECT_EQ(Resolve("<M1>"), "111") << "a second section of the same name is not read";
  // M1 could also be read as prefix M with key 1, which gives 111; the 5 shows that the
  // subcategory listed first decides. The new file is used without another FillLists.
  fixture.directory.Write(
      "TORVANE.INI",
      "[Constants]\nPhysical=\nMetals=M\n[Constants-Physical]\nM1=5\n[Constants-Metals]\n1=111\n");
  EXPECT_EQ(Resolve("<M1>"), "5");
}

TEST_F(DataListsTest, ShowListOfASubcategory) {
  fixture.window.constantsMenu().Item(1).SetCaption("Physical");
  controller().OnConstantsMenu(1);
  auto& list = fixture.window.sideList();
  EXPECT_TRUE(list.Visible());
  // The tag holds the subcategory's prefix: empty for Physical, M for Metals, and MX for the
  // contributed Metals.
  EXPECT_EQ(list.Tag(), "");
  // A constant's line: name, value and description, in columns.
  EXPECT_THAT(list.Items(),
              ElementsAre("HALF\tMW((H2O\tbrings a parenthesis", "LOOPA\t<LOOPB>", "LOOPB\t<LOOPA>",
                          "NA\t6.02214076E23\tAvogadro constant", "PI\t3.14159265358979",
                          "R\t8.314\tgas constant", "SELF\t2*<SELF>", "SUM\t2+3\ta text value",
                          "TWICE\t2*<PI>"))
      << "sorted; a description equal to the name is not shown";
  controller().OnConstantsMenu(2);
  EXPECT_EQ(list.Tag(), "M");
  EXPECT_THAT(list.Items(), ElementsAre("M 1\t111", "M FE\t55.845\tiron"));
  controller().OnContributedMenu(1);
  EXPECT_EQ(list.Tag(), "MX");
  EXPECT_THAT(list.Items(), ElementsAre("MX 1\t77"));
  EXPECT_EQ(session().ini.CurrentIniFile(), session().files.mainIniFile);
}

TEST_F(DataListsTest, ChoosingAConstantInsertsItsName) {
  controller().OnConstantsMenu(2);
  auto& entry = fixture.window.entryLine();
  entry.SetText("2*x");
  // Selects the x, which the name then replaces. The caret ends behind the insertion: 2 plus the 5
  // characters of <MFE> is 7.
  entry.SetSelStart(2);
  entry.SetSelLength(1);
  fixture.window.sideList().SetListIndex(1);  // M FE  (iron)
  controller().OnListEntryChosen();
  EXPECT_EQ(entry.Text(), "2*<MFE>");
  EXPECT_EQ(entry.SelStart(), 7);
  EXPECT_TRUE(entry.HasFocus());
}

TEST_F(DataListsTest, WithoutAbbreviationsTheValueGoesIn) {
  session().options.UseAbbreviations = false;
  controller().OnContributedMenu(2);
  auto& entry = fixture.window.entryLine();
  entry.SetText("1+");
  entry.SetSelStart(2);
  fixture.window.sideList().SetListIndex(0);
  controller().OnListEntryChosen();
  // The parentheses keep an inserted value together as one operand: with a value such as 2+3,
  // 2*(2+3) is 10, but 2*2+3 would be 7.
  EXPECT_EQ(entry.Text(), "1+(42)");
}

TEST_F(DataListsTest, ChoosingAnExampleRunsIt) {
  controller().OnExamplesMenu(1);
  auto& list = fixture.window.sideList();
  EXPECT_THAT(list.Items(), ElementsAre("Sums", "Water  (molar mass of water)"));
  list.SetListIndex(0);
  controller().OnListEntryChosen();
  // Each part of the example line gets a memory of its own, then the whole line gets one with the
  // value of its last part.
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 2\t1+1", "M2: 4\t2+2", "M3: 4\t1+1; 2+2"));
  list.SetListIndex(1);
  controller().OnListEntryChosen();
  // The second example adds to the memories of the first, so its result lands in M4.
  EXPECT_EQ(fixture.MemoryLines().back(), "M4: 18.015\tMW(H2O)");
}

TEST_F(DataListsTest, MissingSubcategoryShowsAnEmptyList) {
  // A subcategory that is not in the file gives an empty list rather than a failure, and the
  // cursor change is still undone: one true, then one false.
  lists().SetList("Constants", "Nothing");
  controller().ShowList();
  EXPECT_EQ(fixture.window.sideList().ListCount(), 0);
  EXPECT_THAT(fixture.platform.cursorChanges, ElementsAre(true, false));
}

}  // namespace
}  // namespace torvane

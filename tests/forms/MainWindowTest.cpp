/*
 * Compares newly built in-memory windows with literal tables of control names, texts and
 * visibility, and checks what a first calculation changes. Both window types go through one
 * helper, which finds a control by name with a lookup that the test supplies. The design tests
 * create just a window; the result test runs an expression in a full session fixture.
 */
#include <gtest/gtest.h>

#include "forms/InMemoryMainWindow.h"
#include "forms/InMemorySimplexWindow.h"
#include "support/LayoutCheck.h"
#include "support/SessionFixture.h"

namespace torvane {
namespace {

// What a person sees of a window at start, written out here rather than read from the window's
// own design table, so that a wrong table fails.
struct ShownAtStart {
  const char* name;
  const char* text;  // caption, or text of a text box
  bool visible;
};

// The lookup takes a name and returns a Control pointer; as a template parameter it can be a
// lambda over either window type. A null pointer ends the function at once, since the next lines
// dereference it, whereas a wrong text or visibility is reported and the loop goes on.
template <typename Lookup>
void ExpectShownAtStart(std::initializer_list<ShownAtStart> controls, Lookup lookup) {
  for (const ShownAtStart& expected : controls) {
    const Control* control = lookup(expected.name);
    ASSERT_NE(control, nullptr) << expected.name;
    EXPECT_EQ(testing_support::ShownText(*control), expected.text) << expected.name;
    EXPECT_EQ(control->Visible(), expected.visible) << expected.name;
  }
}

TEST(MainWindow, DesignStateAtStart) {
  InMemoryMainWindow window;
  ExpectShownAtStart(
      {
          {"Label1", "Enter calculation(s) separated by semicolons", true},
          {"entryline", "", true},
          {"Calculate", "Calculate", true},
          {"lstKey", "", false},
          {"Label2", "Left-click on a memory line to retrieve value; double click for formula",
           true},
          {"memories", "", true},
          {"LblX", "x =", false},
          {"txtX", "txtX", false},
          {"lblE", "err =", false},
          {"txtE", "txtX", false},
          {"lblClip", "Clipboard:", false},
          {"lstLink", "", false},
      },
      [&](std::string_view name) { return window.ControlNamed(name); });
  EXPECT_TRUE(window.entryLine().HasFocus()) << "first in the tab order";
  EXPECT_EQ(window.Caption(), " Nerrith");
  const struct {
    // A reference, so the table reads the window's own menu item; the window must outlive the
    // table.
    MenuItem& item;
    const char* caption;
    bool checked;
  } options[] = {
      {window.quickSimplexOption(), "&Quick Simplex", true},
      {window.abbreviationsOption(), "&Constants as Abbreviations", true},
      {window.expandRadicalsOption(), "&Expand Radical such as 'Ac'", false},
      {window.digitsFromInputOption(), "&Digits from Input", false},
  };
  for (const auto& option : options) {
    EXPECT_EQ(option.item.Caption(), option.caption);
    EXPECT_EQ(option.item.Checked(), option.checked) << option.caption;
  }
}

TEST(MainWindow, AfterTheFirstResultTheResultLabelsShow) {
  testing_support::SessionFixture fixture(testing_support::kSmallAtomicWeights);
  fixture.Run("1+1");
  // All five start hidden, as the table in DesignStateAtStart shows, so being visible here is the
  // effect of the run.
  for (const char* name : {"LblX", "txtX", "lblE", "txtE", "lblClip"}) {
    EXPECT_TRUE(fixture.window.ControlNamed(name)->Visible()) << name;
  }
  // The caption carries the result of 1+1 and no longer the bare "Clipboard:" of the start.
  EXPECT_EQ(fixture.window.clipboardLabel().Caption(), "Clipboard now: 2");
}

// Unlike the main window, this one shows all its listed controls from the start, with the three
// input and formula texts empty.
TEST(SimplexWindowDesign, DesignStateAtStart) {
  InMemorySimplexWindow window;
  ExpectShownAtStart(
      {
          {"label_formula", "", true},
          {"entry_x0", "", true},
          {"entry_xinit", "", true},
          {"label_x", "x =", true},
          {"label_error", "error =", true},
          {"label_step", "step =", true},
          {"cmd_ok", "OK", true},
          {"cmd_cancel", "Cancel", true},
          {"cmd_save", "Save", true},
      },
      [&](std::string_view name) { return window.ControlNamed(name); });
  EXPECT_TRUE(window.startBox().HasFocus()) << "first in the tab order";
}

}  // namespace
}  // namespace torvane

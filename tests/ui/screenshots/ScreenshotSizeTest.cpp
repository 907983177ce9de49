// The pictures of scripts/screenshots.sh show each window at its design size (its client area,
// below the menu bar where it has one). The pixels are for people to look at.

#include <gtest/gtest.h>

#include <QImage>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableWidget>

#include "DesktopFixture.h"
#include "forms/EditorWindowLayout.h"
#include "forms/MainWindowLayout.h"
#include "forms/SimplexWindowLayout.h"
#include "support/ShippedDatabase.h"
#include "ui/QtEditorWindow.h"

namespace torvane {
namespace {

// Loads finished pictures from the screenshot folder and compares their pixel sizes with what the
// program's own layout code yields. The pictures must exist before these tests run, as nothing
// here renders them. Most expected sizes come from design constants passed through a DesignScale
// at 96 dpi, plus a menu bar's height where there is one. The composition and reaction pictures
// are instead measured against a live window opened on the shipped database.
const QString kFolder = QStringLiteral(TORVANE_SCREENSHOT_DIR);

QSize SizeOf(const char* picture) {
  const QImage image(kFolder + QLatin1Char('/') + QLatin1String(picture));
  // A missing or unreadable picture loads as a null image of size 0x0, so it fails the comparisons
  // instead of passing unnoticed.
  return image.size();
}

int MenuBarHeight(QMenuBar& bar) {
  // The size hint is used because these windows are never shown, so the bar's actual height need
  // not be laid out yet.
  return bar.sizeHint().height();
}

TEST(Screenshots, TheMainWindowAndItsOpenMenuAreAtTheDesignSize) {
  const DesignScale scale(96.0);  // offscreen: 96 dpi
  QtMainWindow window(scale);
  const QSize design = scale.Size(main_window::kWidth, main_window::kHeight);
  const QSize expected(design.width(), design.height() + MenuBarHeight(*window.Window().menuBar()));
  EXPECT_EQ(SizeOf("main-window.png"), expected);
  EXPECT_EQ(SizeOf("options-menu.png"), expected);
  EXPECT_EQ(SizeOf("options-menu-digits-from-input.png"), expected);
}

TEST(Screenshots, TheGrownWindowAndTheScaledOneAreAsRendered) {
  const DesignScale scale(96.0);
  QtMainWindow window(scale);
  const QSize design = scale.Size(main_window::kWidth, main_window::kHeight);
  // The growth is 300 wide and 180 high; the menu bar adds to the height only. A 400x300 design
  // with a 20 pixel bar would give 700x500.
  EXPECT_EQ(SizeOf("main-window-grown.png"),
            design + QSize(300, 180 + MenuBarHeight(*window.Window().menuBar())));
  // At scale factor 2 on a screen of 1280x800 pixels: inside it.
  const QSize scaled = SizeOf("main-window-scale2.png");
  // Allows the width to fall up to 9 pixels short of double the design; the height has only an
  // upper bound.
  EXPECT_GT(scaled.width(), 2 * design.width() - 10);
  EXPECT_LE(scaled.width(), 1280);
  EXPECT_LE(scaled.height(), 800);
  EXPECT_FALSE(SizeOf("help-window.png").isEmpty());
}

TEST(Screenshots, TheSimplexWindowIsAtTheDesignSize) {
  const DesignScale scale(96.0);
  EXPECT_EQ(SizeOf("simplex-window.png"),
            scale.Size(simplex_window::kWidth, simplex_window::kHeight));
}

TEST(Screenshots, TheEditorIsAtTheDesignSizeBelowItsMenuBar) {
  const DesignScale scale(96.0);
  ModalViews modals;
  QtEditorWindow editor(scale, modals);
  const QSize design = scale.Size(editor_window::kWidth, editor_window::kHeight);
  EXPECT_EQ(SizeOf("editor-window.png"),
            QSize(design.width(), design.height() + MenuBarHeight(editor.MenuBar())));
}

TEST(Screenshots, TheCompositionWindowShowsItsWholeTable) {
  testing_support::DesktopFixture desktop(testing_support::ShippedDatabaseText());
  CompositionWindow* window = desktop.compositions->Open("CuSO4.5H2O");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_EQ(SizeOf("composition-window.png"), window->size());
  EXPECT_GE(window->size().height(), window->minimumSizeHint().height());
  window->close();
}

TEST(Screenshots, TheReactionWindowShowsItsWholeTable) {
  testing_support::DesktopFixture desktop(testing_support::ShippedDatabaseText());
  ReactionWindow* window = desktop.reactions->Open("Fe2O3 + Al = Al2O3 + Fe");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_EQ(SizeOf("reaction-window.png"), window->size());
  // A scroll bar of an unshown window also counts as invisible, so this check means something only
  // after the wait for exposure above.
  EXPECT_FALSE(window->Table().verticalScrollBar()->isVisible()) << "every species in view";
  EXPECT_FALSE(window->Table().horizontalScrollBar()->isVisible()) << "every column in view";
  window->close();
}

}  // namespace
}  // namespace torvane

// Renders the windows of the desktop program into PNG files, offscreen with real fonts, for
// people to look at: the main window after three calculations, its open Options menu (also with
// Digits from Input checked), the simplex window during a search, and the other windows (the
// Reaction window with amounts).
// Usage: torvane_screenshots OUTPUT_FOLDER DATABASE

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "DesktopFixture.h"
#include "ui/ReactionWindow.h"

namespace {

using torvane::testing_support::DesktopFixture;
using torvane::testing_support::WhenModalOpens;

std::string ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool Save(const QPixmap& picture, const QString& folder, const char* name) {
  const QString path = folder + QLatin1Char('/') + QLatin1String(name);
  const bool saved = picture.save(path, "PNG");
  std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "could not write", qPrintable(path),
              picture.width(), picture.height());
  return saved;
}

// The window with its open menu drawn where the menu pops up.
QPixmap WithOpenMenu(QWidget& window, QMenu& menu) {
  QPixmap picture = window.grab();
  QPainter painter(&picture);
  painter.drawPixmap(window.mapFromGlobal(menu.pos()), menu.grab());
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER DATABASE\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  bool saved = true;

  DesktopFixture desktop(ReadFile(argv[2]));
  if (!desktop.Show()) std::fputs("the main window did not become active\n", stderr);
  desktop.Enter("MW(CuSO4.5H2O)");
  desktop.Enter("10/M1");
  desktop.Enter("X^2=2");
  saved &= Save(desktop.window.Window().grab(), folder, "main-window.png");

  QMenu* options = desktop.window.Menu("mnuOptions");
  desktop.window.Window().menuBar()->setActiveAction(options->menuAction());
  if (!QTest::qWaitForWindowExposed(options)) std::fputs("the menu did not open\n", stderr);
  saved &= Save(WithOpenMenu(desktop.window.Window(), *options), folder, "options-menu.png");
  options->hide();

  // The simplex window shows when Quick Simplex is off; it is caught after one batch.
  desktop.session->options.QuickSimplex = false;
  WhenModalOpens([&](QWidget& simplex) {
    QTest::mouseClick(simplex.findChild<QPushButton*>(QStringLiteral("cmd_ok")), Qt::LeftButton);
    saved &= Save(simplex.grab(), folder, "simplex-window.png");
    QTest::mouseClick(simplex.findChild<QPushButton*>(QStringLiteral("cmd_save")), Qt::LeftButton);
  });
  desktop.Enter("X^3=10, x0=1");

  // The database editor on the first Constants subcategory, one entry chosen.
  WhenModalOpens([&](QWidget& editor) {
    auto* list = editor.findChild<QListWidget*>(QStringLiteral("lstINFO"));
    if (list != nullptr && list->count() > 2) {
      list->setCurrentRow(2);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        list->visualItemRect(list->item(2)).center());
    }
    saved &= Save(editor.grab(), folder, "editor-window.png");
    static_cast<QDialog&>(editor).reject();
  });
  desktop.window.MenuAction("mnuModify")->trigger();

  // The composition of the first calculation's formula.
  desktop.window.entryline().SetText("MW(CuSO4.5H2O)");
  if (auto* composition = desktop.compositions->Open("CuSO4.5H2O")) {
    if (!QTest::qWaitForWindowExposed(composition)) std::fputs("no composition\n", stderr);
    saved &= Save(composition->grab(), folder, "composition-window.png");
  } else {
    saved = false;
  }

  // The Examples menu, which opens the Reaction window, and the window with the amounts of both
  // reactants of the thermite reaction filled in.
  QMenu* examples = desktop.window.Menu("mnuExamples");
  desktop.window.Window().menuBar()->setActiveAction(examples->menuAction());
  if (!QTest::qWaitForWindowExposed(examples)) std::fputs("the menu did not open\n", stderr);
  saved &= Save(WithOpenMenu(desktop.window.Window(), *examples), folder, "examples-menu.png");
  examples->hide();
  if (auto* reaction = desktop.reactions->Open("Fe2O3 + Al = Al2O3 + Fe")) {
    if (!QTest::qWaitForWindowExposed(reaction)) std::fputs("no reaction window\n", stderr);
    QTableWidget& table = reaction->Table();
    table.item(0, torvane::kAmountColumn)->setText(QStringLiteral("100 g"));
    table.item(1, torvane::kAmountColumn)->setText(QStringLiteral("30 g"));
    table.setCurrentCell(3, torvane::kAmountColumn);
    saved &= Save(reaction->grab(), folder, "reaction-window.png");
    reaction->close();
  } else {
    saved = false;
  }

  // Digits from Input chosen from the Options menu, a result shown with the figures of its
  // input, and the menu open again with the item checked.
  desktop.window.MenuAction("optInputDigits")->trigger();
  desktop.window.entryline().SetText("");
  desktop.Enter("MW(NaCl)*2.50");
  desktop.window.Window().menuBar()->setActiveAction(options->menuAction());
  if (!QTest::qWaitForWindowExposed(options)) std::fputs("the menu did not open\n", stderr);
  saved &= Save(WithOpenMenu(desktop.window.Window(), *options), folder,
                "options-menu-digits-from-input.png");
  options->hide();
  return saved ? 0 : 1;
}

// Renders the windows of the desktop program into PNG files, offscreen with real fonts, for
// people to look at: the main window after three calculations, its open Options menu (also with
// Digits from Input checked), the simplex window after Go, the database editor, the composition
// window, the Examples menu, the Reaction window with amounts, the Help window and an enlarged main
// window with the constants beside the entry line. With --scaled only the main window, as it opens
// on the screen it is given (QT_SCALE_FACTOR, QT_QPA_PLATFORM's screen). Usage: torvane_screenshots
// OUTPUT_FOLDER DATABASE [GUIDE | --scaled]

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "DesktopFixture.h"
#include "ui/ReactionWindow.h"

namespace {

using torvane::HelpWindow;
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

// The main window as it opens on the screen at hand, after one calculation; false when it
// reaches off the screen's room for windows.
bool RenderScaled(DesktopFixture& desktop, const QString& folder) {
  desktop.Enter("MW(CuSO4.5H2O)");
  QApplication::processEvents();
  QMainWindow& window = desktop.window.Window();
  const QRect frame = window.frameGeometry();
  const QRect room = window.screen()->availableGeometry();
  std::printf("scale %.2f: window %d,%d %dx%d in %d,%d %dx%d\n", window.devicePixelRatioF(),
              frame.x(), frame.y(), frame.width(), frame.height(), room.x(), room.y(), room.width(),
              room.height());
  const bool inside = room.contains(frame);
  if (!inside) std::fputs("the window reaches off the screen\n", stderr);
  return Save(window.grab(), folder, "main-window-scale2.png") && inside;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER DATABASE [GUIDE | --scaled]\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  bool saved = true;

  DesktopFixture desktop(ReadFile(argv[2]));
  if (!desktop.Show()) std::fputs("the main window did not become active\n", stderr);
  if (argc == 4 && std::string(argv[3]) == "--scaled") return RenderScaled(desktop, folder) ? 0 : 1;
  if (argc == 4) desktop.directory.Write("TORVANE.TXT", ReadFile(argv[3]));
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
  desktop.window.entryLine().SetText("MW(CuSO4.5H2O)");
  if (auto* composition = desktop.compositions->Open("CuSO4.5H2O")) {
    if (!QTest::qWaitForWindowExposed(composition)) std::fputs("no composition\n", stderr);
    saved &= Save(composition->grab(), folder, "composition-window.png");
    composition->close();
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

  // The Help window, a search under way.
  HelpWindow& help = desktop.window.ShowHelp(HelpWindow::Page::Guide);
  if (!QTest::qWaitForWindowExposed(&help)) std::fputs("no help window\n", stderr);
  help.SearchField().setFocus();
  QTest::keyClicks(&help.SearchField(), QStringLiteral("memories"));
  saved &= Save(help.grab(), folder, "help-window.png");
  help.close();

  // Digits from Input chosen from the Options menu, a result shown with the figures of its
  // input, and the menu open again with the item checked.
  desktop.window.MenuAction("optInputDigits")->trigger();
  desktop.window.entryLine().SetText("");
  desktop.Enter("MW(NaCl)*2.50");
  desktop.window.Window().menuBar()->setActiveAction(options->menuAction());
  if (!QTest::qWaitForWindowExposed(options)) std::fputs("the menu did not open\n", stderr);
  saved &= Save(WithOpenMenu(desktop.window.Window(), *options), folder,
                "options-menu-digits-from-input.png");
  options->hide();

  // Enlarged, with the constants of a subcategory beside the entry line, narrowed by the filter.
  QMainWindow& window = desktop.window.Window();
  window.resize(window.size() + QSize(300, 180));
  desktop.session->controller.OnConstantsMenu(2);  // Gases, as its menu item does
  QApplication::processEvents();
  if (auto* filter = window.findChild<QLineEdit*>(QStringLiteral("lstKeyFilter"))) {
    filter->setFocus();
    QTest::keyClicks(filter, QStringLiteral("molar"));
  }
  QApplication::processEvents();
  saved &= Save(window.grab(), folder, "main-window-grown.png");

  return saved ? 0 : 1;
}

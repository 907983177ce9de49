// The window opens inside the screen's available area, at any scale: as a rule of geometry, and
// as torvane-desktop really opens on a screen whose room is less than the design asks for.

#include "ui/ScreenFit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempDirectory.h"

namespace torvane {
namespace {

TEST(ScreenFit, AWindowMovesInsideTheRoomAndShrinksOnlyWhenItMust) {
  const QRect room(0, 30, 640, 370);  // a panel above
  const struct {
    QRect wanted, fitted;
  } cases[] = {
      {{46, 108, 552, 345}, {46, 55, 552, 345}},   // moved up, as little as needed
      {{46, 40, 552, 345}, {46, 40, 552, 345}},    // fits where it is
      {{200, 108, 552, 345}, {88, 55, 552, 345}},  // moved left and up
      {{-20, 10, 100, 100}, {0, 30, 100, 100}},    // moved in from the top left
      {{46, 108, 1104, 684}, {0, 30, 640, 370}},   // larger than the room: as large as it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitInside(c.wanted, room), c.fitted) << c.wanted.x() << "," << c.wanted.y() << " "
                                                   << c.wanted.width() << "x" << c.wanted.height();
  }
}

struct Placement {
  QRect window, room;
};

// Starts torvane-desktop offscreen on a screen of that size at that scale factor and reads where
// its window came up at its first frame.
Placement OpenAt(const testing_support::TempDirectory& home, int width, int height, int scale) {
  home.Write("screen.json", "{\"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": " +
                                std::to_string(width) + ", \"height\": " + std::to_string(height) +
                                ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
  const int status = testing_support::WaitForExit(testing_support::SpawnProgram(
      TORVANE_DESKTOP_EXECUTABLE, {},
      {"QT_QPA_PLATFORM=offscreen:configfile=" + home.File("screen.json"),
       "QT_SCALE_FACTOR=" + std::to_string(scale), "TORVANE_HOME=" + home.Path(),
       "TORVANE_REPORT_FIRST_PAINT=1", "XDG_RUNTIME_DIR=" + home.Path(), "PATH=/usr/bin:/bin"},
      home.File("out"), home.File("err")));
  EXPECT_EQ(status, 0) << home.Read("err");
  std::istringstream report(home.Read("err"));
  Placement placement;
  for (std::string line; std::getline(report, line);) {
    if (line.rfind("first-paint-window ", 0) != 0) continue;
    std::istringstream words(line);
    std::string name, available;
    int x, y, w, h, rx, ry, rw, rh;
    words >> name >> x >> y >> w >> h >> available >> rx >> ry >> rw >> rh;
    placement = {{x, y, w, h}, {rx, ry, rw, rh}};
  }
  return placement;
}

TEST(ScreenFit, TheWindowOpensInsideScreensSmallerThanTheDesignAsks) {
  testing_support::TempDirectory home;
  std::ifstream shipped(std::string(TORVANE_SOURCE_DIR) + "/data/TORVANE.INI", std::ios::binary);
  std::string database((std::istreambuf_iterator<char>(shipped)), {});
  database.replace(database.find("[Options]"), 9, "[Options]\nLink Port=0");  // any free port
  home.Write("TORVANE.INI", database);
  const struct {
    int width, height, scale;
  } screens[] = {{1280, 800, 2}, {800, 600, 2}, {1280, 1024, 1}};
  for (const auto& screen : screens) {
    const Placement placement = OpenAt(home, screen.width, screen.height, screen.scale);
    ASSERT_FALSE(placement.window.isEmpty()) << home.Read("err");
    EXPECT_TRUE(placement.room.contains(placement.window))
        << screen.width << "x" << screen.height << " at " << screen.scale << ": window "
        << placement.window.x() << "," << placement.window.y() << " " << placement.window.width()
        << "x" << placement.window.height();
  }
}

}  // namespace
}  // namespace torvane

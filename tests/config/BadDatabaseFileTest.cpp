// Database files no one should have: cut in the middle of a line, binary, empty, 100,000 keys, a
// key line longer than 64 KiB, a folder in the file's place, unreadable, lines ended by CR
// alone. The program starts (and says clearly what is wrong with the main file), calculates,
// changes nothing at its start, and a later write either is refused and changes nothing or adds
// its key and keeps every byte that was there.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>

#include "config/FolderLock.h"
#include "config/IniDocument.h"
#include "support/SessionFixture.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

using testing_support::FakePlatform;
using testing_support::TempDirectory;

std::string Shipped() {
  return testing_support::ShippedDatabaseText();
}

// The shipped database cut in the middle of the line of iron's atomic weight.
std::string CutInALine() {
  const std::string text = Shipped();
  return text.substr(0, text.find("\nFe=") + 5);
}

std::string Binary() {
  std::mt19937 random(11);
  std::string text(64 * 1024, '\0');
  for (char& c : text)
    c = static_cast<char>(random() & 0xFF);
  return text;
}

std::string ManyKeys(const std::string& section, int count) {
  std::string text = std::string(testing_support::kSmallAtomicWeights) + "[" + section + "]\n";
  for (int i = 0; i < count; ++i)
    text += "K" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  return text;
}

std::string LongKeyLine() {
  return "[AtomicWeights]\nH=1.008\n" + std::string(70000, 'Q') + "=1\nO=15.999\n";
}

std::string CarriageReturnsOnly() {
  std::string text = Shipped();
  for (char& c : text) {
    if (c == '\n') c = '\r';
  }
  return text;
}

// What the folder holds: file names and their bytes ("<folder>" for a folder); the writers' lock
// file, which a write makes and leaves, aside.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() == FolderLock::kFileName) continue;
    std::string& content = contents[entry.path().filename()];
    if (entry.is_directory()) {
      content = "<folder>";
    } else if (std::ifstream file(entry.path(), std::ios::binary); file) {
      content.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } else {
      content = "<unreadable>";
    }
  }
  return contents;
}

struct BadFile {
  const char* name;
  const char* file;  // TORVANE.INI or TORVANEC.INI
  std::function<void(const std::string& path)> make;
  std::string startMessage;   // what the start says ("" for nothing); DIR for the folder
  bool needsNonRoot = false;  // root reads and writes regardless of permission bits
};

std::function<void(const std::string&)> Content(std::string (*content)()) {
  return [content](const std::string& path) { std::ofstream(path, std::ios::binary) << content(); };
}
std::function<void(const std::string&)> Text(std::string content) {
  return [content](const std::string& path) { std::ofstream(path, std::ios::binary) << content; };
}

const std::string kNoWeights =
    "TORVANE.INI in DIR has no [AtomicWeights] section: formulas cannot be calculated";

std::string CaseName(const testing::TestParamInfo<BadFile>& info) {
  return info.param.name;
}

// Names the case in test lists and failures (its text may be a megabyte of bytes).
void PrintTo(const BadFile& c, std::ostream* out) {
  *out << c.name;
}

class BadDatabaseFile : public testing::TestWithParam<BadFile> {};

TEST_P(BadDatabaseFile, StartsSaysWhatIsWrongAndNeverDamagesIt) {
  const BadFile& c = GetParam();
  if (c.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDirectory directory;
  if (std::string(c.file) != "TORVANE.INI") directory.Write("TORVANE.INI", Shipped());
  const std::string path = directory.File(c.file);
  c.make(path);
  const auto before = FolderContents(directory.Path());

  InMemoryMainWindow window;
  FakePlatform platform;
  Session session(ProgramFiles::In(directory.Path()), window, platform);
  EXPECT_FALSE(session.Start(""));
  std::string expected = c.startMessage;
  if (const std::size_t dir = expected.find("DIR"); dir != std::string::npos) {
    expected.replace(dir, 3, directory.Path());
  }
  EXPECT_EQ(platform.MessageTexts(),
            expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
  EXPECT_EQ(FolderContents(directory.Path()), before) << "the start wrote";

  // Arithmetic needs no database.
  window.entryLine().SetText("6*7");
  EXPECT_FALSE(session.calculator.Run(window.entryLine().Text(), session.state).failure);
  EXPECT_EQ(session.state.memories.Value(session.state.memories.MemoryCount()), 42);

  // A write: refused with nothing changed, or the old bytes kept and the new key readable.
  const std::string old = before.at(c.file);
  const ScopedIniFile scoped(session.ini, path);
  const bool written = session.ini.WriteIniValue("Trial Write", "", "key", "value");
  const auto after = FolderContents(directory.Path());
  if (!written) {
    EXPECT_EQ(after, before);
    return;
  }
  ASSERT_EQ(after.size(), before.size()) << "a file was added";
  const std::string& now = after.at(c.file);
  EXPECT_EQ(now.substr(0, old.size()), old) << "bytes of the old file were lost";
  EXPECT_EQ(IniDocument::Parse(now).Value("Trial Write", "key"), "value");
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, BadDatabaseFile,
    testing::Values(
        BadFile{"MainCutInALine", "TORVANE.INI", Content(CutInALine), ""},
        BadFile{"MainBinary", "TORVANE.INI", Content(Binary), kNoWeights},
        BadFile{"MainEmpty", "TORVANE.INI", Text(""),
                "TORVANE.INI in DIR is empty: no atomic weights or constants"},
        BadFile{"MainHundredThousandAtomicWeights", "TORVANE.INI",
                Text(ManyKeys("AtomicWeights", 100000)), ""},
        BadFile{"MainHundredThousandConstants", "TORVANE.INI",
                Text(ManyKeys("Constants-Physical", 100000)), ""},
        BadFile{"MainKeyLineBeyond64KiB", "TORVANE.INI", Text(LongKeyLine()), ""},
        BadFile{"MainFolder", "TORVANE.INI",
                [](const std::string& path) { std::filesystem::create_directory(path); },
                "TORVANE.INI in DIR is not a file: no atomic weights or constants"},
        BadFile{"MainUnreadable", "TORVANE.INI",
                [](const std::string& path) {
                  std::ofstream(path) << Shipped();
                  ::chmod(path.c_str(), 0);
                },
                "TORVANE.INI in DIR cannot be read: no atomic weights or constants", true},
        BadFile{"MainCarriageReturnsOnly", "TORVANE.INI", Content(CarriageReturnsOnly),
                "TORVANE.INI in DIR ends its lines with CR alone, which is not read: save it "
                "with CR LF or LF line ends"},
        BadFile{"ContributedCutInALine", "TORVANEC.INI",
                Text("[Contributed]\nMetals=M|o@x.org\n[Contributed-Met"), ""},
        BadFile{"ContributedBinary", "TORVANEC.INI", Content(Binary), ""},
        BadFile{"ContributedEmpty", "TORVANEC.INI", Text(""), ""},
        BadFile{"ContributedHundredThousandKeys", "TORVANEC.INI",
                Text("[Contributed]\nMisc=|o@x.org\n" + ManyKeys("Contributed-Misc", 100000)), ""},
        BadFile{"ContributedKeyLineBeyond64KiB", "TORVANEC.INI",
                Text("[Contributed]\n" + std::string(70000, 'Q') + "=|o@x.org\n"), ""},
        BadFile{"ContributedFolder", "TORVANEC.INI",
                [](const std::string& path) { std::filesystem::create_directory(path); }, ""},
        BadFile{"ContributedUnreadable", "TORVANEC.INI",
                [](const std::string& path) {
                  std::ofstream(path) << "[Contributed]\nMisc=|o@x.org\n";
                  ::chmod(path.c_str(), 0);
                },
                "", true},
        BadFile{"ContributedCarriageReturnsOnly", "TORVANEC.INI",
                Text("[Contributed]\rMisc=|o@x.org\r[Contributed-Misc]\rMASS=42\r"), ""}),
    CaseName);

}  // namespace
}  // namespace torvane

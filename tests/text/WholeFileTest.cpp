// The one whole-file reader: regular files only, a FIFO never waited for, links refused on
// request, and the status of the very file that was read.

#include "text/WholeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/TempDirectory.h"

namespace torvane {
namespace {

using testing_support::TempDirectory;

// Each case names an entry made here, or "missing", which is never created, and compares the whole
// optional result.
TEST(WholeFile, ReadsRegularFilesAndRefusesTheRest) {
  TempDirectory folder;
  // The explicit length keeps what follows the embedded zero: 6 bytes of "line\r\n", the zero, 6
  // of "binary" and 0xFF make 14. Built from the bare literal, the string would end after 6.
  const std::string content("line\r\n\0binary\xff", 14);
  folder.Write("plain", content);
  folder.Write("empty", "");
  folder.Write("large", std::string(200'000, 'x'));
  std::filesystem::create_directory(folder.File("folder"));
  // Asserted because a FIFO that was never made would read as a missing file, and its case would
  // pass without testing anything.
  ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(folder.File("plain"), folder.File("link"));
  std::filesystem::create_symlink(folder.File("gone"), folder.File("dangling"));
  struct Case {
    const char* name;
    SymbolicLinks links;
    std::optional<std::string> expected;
  };
  for (const Case& c : {
           Case{"plain", SymbolicLinks::Follow, content},
           Case{"plain", SymbolicLinks::Refuse, content},
           Case{"empty", SymbolicLinks::Follow, ""},
           Case{"large", SymbolicLinks::Refuse, std::string(200'000, 'x')},
           Case{"missing", SymbolicLinks::Follow, std::nullopt},
           Case{"folder", SymbolicLinks::Follow, std::nullopt},
           Case{"fifo", SymbolicLinks::Follow, std::nullopt},  // no writer: not waited for
           Case{"link", SymbolicLinks::Follow, content},
           Case{"link", SymbolicLinks::Refuse, std::nullopt},
           Case{"dangling", SymbolicLinks::Follow, std::nullopt},
       }) {
    // An empty file must give an engaged, empty string; nullopt stands only for a refusal, so the
    // two never compare equal.
    EXPECT_EQ(ReadWholeFile(folder.File(c.name), c.links), c.expected)
        << c.name << (c.links == SymbolicLinks::Refuse ? " refusing links" : "");
  }
}

TEST(WholeFile, GivesTheStatusOfTheFileItRead) {
  TempDirectory folder;
  folder.Write("a", "12345");
  std::filesystem::create_symlink(folder.File("a"), folder.File("link"));
  struct stat info {};
  ASSERT_TRUE(ReadWholeFile(folder.File("link"), SymbolicLinks::Follow, &info).has_value());
  struct stat target {};
  ASSERT_EQ(::stat(folder.File("a").c_str(), &target), 0);
  // stat follows the link, so equal inode numbers show that the status belongs to the target, not
  // to the link.
  EXPECT_EQ(info.st_ino, target.st_ino);
  EXPECT_EQ(info.st_size, 5);
}

}  // namespace
}  // namespace torvane

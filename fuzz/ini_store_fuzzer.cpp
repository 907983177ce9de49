// WriteIniValue and the reads of IniAccess over a real file (IniFileStore) of any content, or a
// missing file, a folder or a symbolic link in its place: a write either fails and leaves the
// file byte for byte as it was, or lands on disk as written, where a fresh store reads the same
// as the writing one. No temporary file is ever left behind.
//
// Input: the file, then (read from the end) its kind, the operation, section, subsection, key and
// value.

#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "FuzzSupport.h"
#include "config/FolderLock.h"
#include "config/IniAccess.h"
#include "config/IniDocument.h"
#include "config/IniFileStore.h"
#include "text/TextBasics.h"

namespace {

using torvane::TrimBlanksAndTabs;
using torvane::fuzzing::Require;

enum class FileKind { Regular, Missing, Folder, Link };

const torvane::fuzzing::ScratchFolder& Folder() {
  static const torvane::fuzzing::ScratchFolder folder;
  return folder;
}

void RemoveEverything() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(Folder().Path(), ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

// The writers' lock file, which every write makes and leaves, is not counted.
std::size_t EntryCount() {
  std::error_code ignored;
  std::size_t count = 0;
  for (auto it = std::filesystem::directory_iterator(Folder().Path(), ignored);
       it != std::filesystem::directory_iterator(); it.increment(ignored)) {
    if (it->path().filename() != torvane::FolderLock::kFileName) ++count;
  }
  return count;
}

// Every file the harness writes gets a modification time of its own, so that no store can take
// it for the file it read before (a rewrite of the same size within one tick of the file
// system's clock keeps inode, size and time).
void GiveNewIdentity(const std::string& path) {
  static std::int64_t tick = 0;
  ++tick;
  const timespec when = {1'000'000'000 + tick / 1'000'000'000, tick % 1'000'000'000};
  const timespec times[2] = {when, when};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Stores live as long as the process, as the program's one store does: closing the kernel's
// change watch of a store costs milliseconds.
torvane::IniFileStore& WritingStore() {
  static torvane::IniFileStore store;
  return store;
}

// What another reader sees of a key: its value and description, through a store of its own.
std::string Reading(const std::string& path, const std::string& section,
                    const std::string& subsection, const std::string& key) {
  static torvane::IniFileStore store;
  torvane::IniAccess access(store);
  access.SetCurrentIniFile(path);
  std::string description;
  std::string value = access.ReadIniValue(section, subsection, key, &description);
  return value + '\n' + description + '\n' + access.ReadIniSection(section);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto kind = static_cast<FileKind>(input.ConsumeIntegralInRange(0, 3));
  const bool deletion = input.ConsumeIntegralInRange(0, 7) == 0;
  const std::string section = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 32));
  const std::string subsection = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 16));
  const std::string key = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 32));
  const std::string value = deletion
                                ? std::string(1, '\0')
                                : input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 64));
  const bool deleting = value == std::string(1, '\0');  // the list separator deletes
  const std::string content = input.ConsumeRemainingBytesAsString();

  RemoveEverything();
  const std::string path = Folder().File("TORVANE.INI");
  std::string real = path;
  std::size_t entries = 1;
  switch (kind) {
    case FileKind::Regular:
      torvane::fuzzing::WriteWholeFile(path, content);
      GiveNewIdentity(path);
      break;
    case FileKind::Missing:
      entries = 0;
      break;
    case FileKind::Folder:
      std::filesystem::create_directory(path);
      break;
    case FileKind::Link:
      real = Folder().File("real.ini");
      torvane::fuzzing::WriteWholeFile(real, content);
      GiveNewIdentity(real);
      std::filesystem::create_symlink("real.ini", path);
      entries = 2;
      break;
  }
  const std::string before = torvane::fuzzing::ReadWholeFile(real);

  torvane::IniAccess access(WritingStore());
  access.SetCurrentIniFile(path);
  const std::string sectionName = subsection.empty() ? section : section + "-" + subsection;
  const bool written = access.WriteIniValue(section, subsection, key, value);
  Require(access.DatabaseChanged(), "every write marks the database changed");

  if (!written) {
    Require(torvane::fuzzing::ReadWholeFile(real) == before, "a failed write changes nothing");
    Require(EntryCount() == entries, "a failed write leaves no file behind");
    return 0;
  }
  if (kind == FileKind::Folder) torvane::fuzzing::Violated("a folder is never written over");
  if (kind == FileKind::Link) {
    Require(std::filesystem::is_symlink(path), "a link stays a link");
  }
  if (kind == FileKind::Missing) entries = deleting ? 0 : 1;  // only a value creates the file
  Require(EntryCount() == entries, "no temporary file is left, no empty file made");
  const torvane::IniDocument onDisk =
      torvane::IniDocument::Parse(torvane::fuzzing::ReadWholeFile(real));
  if (deleting && key == value) {
    std::string keys;
    onDisk.AppendKeyList(sectionName, keys);
    Require(keys.empty(), "a deleted section is gone");
  } else if (deleting) {
    Require(!onDisk.Value(sectionName, key), "a deleted key is gone");
  } else {
    const auto found = onDisk.Value(sectionName, key);
    Require(found && *found == TrimBlanksAndTabs(value), "the value is on disk as written");
  }
  std::string description;
  const std::string viaWriter = access.ReadIniValue(section, subsection, key, &description) + '\n' +
                                description + '\n' + access.ReadIniSection(section);
  Require(viaWriter == Reading(path, section, subsection, key),
          "the writing store reads what a fresh one reads");
  return 0;
}

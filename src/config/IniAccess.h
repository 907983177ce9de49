#pragma once
// The four operations through which every part of the program reads and writes the database:
// a value with its description, the key list of a section, walking a key list, and writing or
// deleting. They act on the file named by CurrentIniFile.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/IniFileStore.h"

namespace torvane {

class IniAccess {
 public:
  explicit IniAccess(IniFileStore& store) : store_(store) {}

  // Called after every write (whether it succeeded or not): the memories then stop trusting what
  // earlier formulas stood for.
  void SetWriteObserver(std::function<void()> observer) { afterWrite_ = std::move(observer); }

  const std::string& CurrentIniFile() const { return currentIniFile_; }
  void SetCurrentIniFile(std::string path) { currentIniFile_ = std::move(path); }

  // The value of key in section, or in section-subsection when subsection is not empty. Every
  // " (" of the raw text (at most 499 characters) becomes "(", then the text before the first
  // "|" is the value and the text after it, without blanks at both ends, the description.
  // Missing files, sections and keys read as "".
  std::string ReadIniValue(std::string_view section, std::string_view subsection,
                           std::string_view key, std::string* description = nullptr);

  // The key names of section in file order, each followed by the list separator; cut at 30000
  // characters.
  std::string ReadIniSection(std::string_view section);

  // Takes the first item off a separator-terminated list; "" for an empty item, so a walk ends
  // at the first empty one.
  static std::string PopListItem(std::string& list);

  // Writes key=value; the list separator as value deletes the key, as key and value the whole
  // section. Sets DatabaseChanged and tells the write observer. Returns false when the file
  // could not be written (it is then unchanged); within a deferred change of the store
  // (IniFileStore::BeginDeferred), when the change could not be made.
  [[nodiscard]] bool WriteIniValue(std::string_view section, std::string_view subsection,
                                   std::string_view key, std::string_view value);

  enum class BatchOutcome { Written, TooLarge, Failed };
  // Makes edits (of whole section names) in CurrentIniFile as one write of the file, each as
  // WriteIniValue would. When the file would end larger than sizeLimit bytes and larger than it
  // was, nothing is written (TooLarge). Failed as WriteIniValue's false; then nothing changed.
  [[nodiscard]] BatchOutcome WriteIniValues(const std::vector<IniEdit>& edits,
                                            std::size_t sizeLimit = static_cast<std::size_t>(-1));

  // Installs the store's deferred writes (IniFileStore::Install). Readers see the change only
  // now, so the write observer is told again: memories made meanwhile stood for the database
  // before it.
  void InstallDeferredWrites(IniFileStore::DeferredWrites& writes);

  bool DatabaseChanged() const { return databaseChanged_; }
  void SetDatabaseChanged(bool changed) { databaseChanged_ = changed; }

 private:
  const std::string& SectionName(std::string_view section, std::string_view subsection);

  IniFileStore& store_;
  std::function<void()> afterWrite_;
  std::string currentIniFile_;
  bool databaseChanged_ = false;
  std::string sectionScratch_;  // reused, so a lookup does not allocate a section name
};

// Switches CurrentIniFile for the life of the object and switches it back.
class ScopedIniFile {
 public:
  ScopedIniFile(IniAccess& access, const std::string& path)
      : access_(access), saved_(access.CurrentIniFile()) {
    access_.SetCurrentIniFile(path);
  }
  ~ScopedIniFile() { access_.SetCurrentIniFile(saved_); }
  ScopedIniFile(const ScopedIniFile&) = delete;
  ScopedIniFile& operator=(const ScopedIniFile&) = delete;

 private:
  IniAccess& access_;
  std::string saved_;
};

}  // namespace torvane

#pragma once
// What a calculation reads of the database besides its values: the kept key lists, and the
// radicals' formulas read through one thread's INI access. Each thread that calculates has one;
// they share the key lists.

#include <memory>
#include <string>
#include <string_view>

#include "chemistry/RadicalDefinitions.h"
#include "lists/KeyLists.h"

namespace torvane {

class IniAccess;
struct ProgramFiles;

class DatabaseLists : public RadicalDefinitions {
 public:
  DatabaseLists(IniAccess& ini, const ProgramFiles& files);

  // The key lists read from now on.
  void Use(std::shared_ptr<const KeyLists> keys) { keys_ = std::move(keys); }
  const KeyLists& Keys() const { return *keys_; }
  const std::shared_ptr<const KeyLists>& SharedKeys() const { return keys_; }

  const std::string& RadicalKeys() const override { return keys_->radicals; }
  std::size_t ConstantRadicalsLength() const override { return keys_->constantRadicalsLength; }
  std::string MainRadical(std::string_view name) override;
  std::string ContributedRadical(std::string_view name) override;

  IniAccess& Ini() const { return ini_; }
  const ProgramFiles& Files() const { return files_; }

 private:
  IniAccess& ini_;
  const ProgramFiles& files_;
  std::shared_ptr<const KeyLists> keys_;
};

}  // namespace torvane

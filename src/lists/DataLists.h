#pragma once
// The database as the user meets it: the Constants, Examples and Contributed menus, the list of
// entries beside the entry line, the lookup of a bracketed constant name, and the radical names
// the formula reader may expand.

#include <functional>
#include <string>
#include <string_view>

#include "chemistry/RadicalDefinitions.h"
#include "config/ProgramFiles.h"

namespace torvane {

class IniAccess;
class MainWindowView;
class MenuItemArray;
class Memories;
class PlatformServices;
struct Options;

class DataLists : public RadicalDefinitions {
 public:
  DataLists(IniAccess& ini, const ProgramFiles& files, MainWindowView& window,
            PlatformServices& platform, Memories& memories, const Options& options)
      : ini_(ini),
        files_(files),
        window_(window),
        platform_(platform),
        memories_(memories),
        options_(options) {}

  // Running an example delivers the Enter key to the entry line through this.
  void SetEnterKeyHandler(std::function<void()> handler) { deliverEnter_ = std::move(handler); }

  // Rebuilds the radical names, the three key lists and the three menus from the files.
  void FillLists();
  void mnuConst_Click(int index);
  void mnuExp_Click(int index);
  void mnuMore_Click(int index);
  // Fills lstKey with the entries of ListCategory-ListSubcategory.
  void ShowList();
  // Runs the chosen example, or puts the chosen constant into the entry line.
  void lstKey_Click();

  // The value of a bracketed name ("<NA>"): a memory of that formula first, then the constants,
  // then the contributed values; "" when there is none. memoryIndex receives the memory's number.
  std::string ResolveConstant(std::string_view name, int& memoryIndex);
  // The value of name in category, walking its subcategories (see the definition for the rules).
  std::string FindConstant(std::string_view category, const std::string& keyList,
                           std::string& subcategory, std::string& name);

  const std::string& RadicalKeys() const override { return radicalKeys_; }
  std::size_t ConstantRadicalsLength() const override { return constantRadicalsLength_; }
  std::string MainRadical(std::string_view name) override;
  std::string ContributedRadical(std::string_view name) override;

  const std::string& ConstantsKeys() const { return constantsKeys_; }
  const std::string& ExamplesKeys() const { return examplesKeys_; }
  const std::string& ContributedKeys() const { return contributedKeys_; }
  int ConstantsMenuCount() const { return constantsMenuCount_; }
  int ExamplesMenuCount() const { return examplesMenuCount_; }
  int ContributedMenuCount() const { return contributedMenuCount_; }
  const std::string& ListCategory() const { return listCategory_; }
  const std::string& ListSubcategory() const { return listSubcategory_; }
  void SetList(std::string category, std::string subcategory) {
    listCategory_ = std::move(category);
    listSubcategory_ = std::move(subcategory);
  }

 private:
  int FillMenu(MenuItemArray& menu, const std::string& keys);
  void ChooseSubcategory(std::string_view category, MenuItemArray& menu, int index,
                         const std::string& file);
  void ReplaceEntrySelection(std::string_view text);

  IniAccess& ini_;
  const ProgramFiles& files_;
  MainWindowView& window_;
  PlatformServices& platform_;
  Memories& memories_;
  const Options& options_;
  std::function<void()> deliverEnter_;

  std::string radicalKeys_;
  std::size_t constantRadicalsLength_ = 0;
  std::string constantsKeys_, examplesKeys_, contributedKeys_;
  int constantsMenuCount_ = 0, examplesMenuCount_ = 0, contributedMenuCount_ = 0;
  std::string listCategory_, listSubcategory_;
};

}  // namespace torvane

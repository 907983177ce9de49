#pragma once
// The reference pages of the web version: one page per category (Constants, Examples,
// Contributed) listing every subcategory's entries as radio buttons that hand an entry to the
// page's script, and an index page that links to each subcategory.

#include <string>
#include <string_view>

namespace torvane {

class DataLists;
class IniAccess;
class PlatformServices;
struct Options;
struct ProgramFiles;
struct RunFlags;

struct ReferencePageParts {
  IniAccess& ini;
  const ProgramFiles& files;
  const DataLists& lists;  // the kept key lists give the subcategories and their order
  PlatformServices& platform;
  const RunFlags& flags;
  const Options& options;
};

class ReferencePages {
 public:
  explicit ReferencePages(const ReferencePageParts& parts) : p_(parts) {}

  // Writes the category pages (Constants and Examples only the first time in a run) and the
  // index, shows the index unless QuietMode, and starts QUICKURL without waiting.
  void WriteReferencePages();
  // After a contribution changed the data: the pages and the index, without a message and
  // without starting QUICKURL, which no visitor's request may start.
  void RewritePages() { WritePagesAndIndex(); }
  // At the start of the link: writes the pages and the index when one of them is missing,
  // without a message and without starting QUICKURL.
  void WriteMissingPages();

  // Writes one category page; returns its index fragment (heading and one link per subcategory).
  std::string WriteCategoryPage(const std::string& file, std::string_view category);
  // The block of one subcategory: heading, then one radio button per entry ordered by
  // description, then name, read from the current INI file.
  std::string FormatSubcategory(std::string_view category, std::string_view subcategory);

 private:
  std::string PagePath(std::string_view name) const;
  // Every page but the index's message and QUICKURL; returns the index page.
  std::string WritePagesAndIndex();

  ReferencePageParts p_;
  std::string referenceIndexCache_;
};

}  // namespace torvane

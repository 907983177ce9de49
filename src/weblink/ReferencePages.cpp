/*
 * Turns the calculator's INI data into static HTML: a page per category and an index that links
 * into them. The public writers meet in WritePagesAndIndex, which has each category page built
 * subcategory by subcategory and joins the returned link fragments into the index. The fragments
 * of Constants and Examples are kept in a cache, and while it is filled those two pages are not
 * written again; Contributed is rewritten on each pass. FormatSubcategory reads whichever INI file
 * is current, so its caller must select the right one first.
 */
#include "weblink/ReferencePages.h"

#include <algorithm>
#include <vector>

#include "config/IniAccess.h"
#include "config/Options.h"
#include "config/ProgramFiles.h"
#include "engine/RunFlags.h"
#include "forms/PlatformServices.h"
#include "lists/DataLists.h"
#include "text/EscapeHtml.h"
#include "text/ReplaceAll.h"
#include "text/Template.h"
#include "text/TextBasics.h"
#include "text/WholeFile.h"
#include "weblink/PageFile.h"

namespace torvane {
namespace {

// Joins description and name into one sort key. The name is taken back as what follows the first
// separator, so a description must not hold this character.
constexpr char kSortSeparator = '\x07';

// The letter completes the page's file name in the index links ("c" gives torvanec.htm), so it
// must agree with the names WritePagesAndIndex writes to.
struct CategoryPage {
  std::string_view category;
  std::string_view heading;
  std::string_view letter;
};

constexpr CategoryPage kPages[] = {
    {"Constants", "<a name='Constants'><H4>Constants</H4></a>", "c"},
    {"Examples", "<a name='Examples'><H4>Examples</h4></a>", "e"},
    {"Contributed", "<a name='More'><H4>Contributed Values</H4></a>", "m"},
};

// An unknown category falls back to Constants, as it does in KeysOf below, so heading and keys
// still match.
const CategoryPage& PageOf(std::string_view category) {
  for (const CategoryPage& page : kPages) {
    if (page.category == category) return page;
  }
  return kPages[0];
}

const std::string& KeysOf(const DataLists& lists, std::string_view category) {
  if (category == "Examples") return lists.ExamplesKeys();
  if (category == "Contributed") return lists.ContributedKeys();
  return lists.ConstantsKeys();
}

// The text the entry's radio button hands to the page's script, and the label after it.
struct EntryButton {
  std::string token;
  std::string label;
};

EntryButton ButtonOf(std::string_view category, std::string_view subcategory,
                     std::string_view prefix, const std::string& name, const std::string& value,
                     const std::string& description) {
  // A description that is empty or merely repeats the name is left out: "Fe" with "Iron" shows as
  // "Fe (Iron)", "Fe" with "Fe" as "Fe".
  const std::string shown =
      (!description.empty() && description != name) ? " (" + description + ")" : "";
  // With value 5 and name k, an example gives the token "5|_", an entry without a prefix "5|k",
  // and one with prefix "P-" gives "5|<P-k>".
  if (category == "Examples") return {value + "|_", name + shown};
  if (prefix.empty()) return {value + "|" + name, name + shown};
  return {value + "|<" + std::string(prefix) + name + ">",
          std::string(subcategory) + " " + name + shown};
}

}  // namespace

std::string ReferencePages::PagePath(std::string_view name) const {
  return p_.files.programDirectory + "/" + std::string(name);
}

void ReferencePages::WriteReferencePages() {
  const std::string page = WritePagesAndIndex();
  if (!p_.flags.QuietMode) p_.platform.ShowMessage(page, MessageIcon::None, kProgramTitle);
  if (!p_.options.QuickUrl.empty()) p_.platform.StartProgram(p_.options.QuickUrl);
}

void ReferencePages::WriteMissingPages() {
  const bool constantsOrExamplesMissing =
      !FileExists(PagePath("torvanec.htm")) || !FileExists(PagePath("torvanee.htm"));
  if (!constantsOrExamplesMissing && FileExists(PagePath("torvanem.htm")) &&
      FileExists(PagePath("torvane1.htm"))) {
    return;
  }
  // A filled cache would make WritePagesAndIndex skip the very pages that are missing. The other
  // two files need no such step, being written on each pass.
  if (constantsOrExamplesMissing) referenceIndexCache_.clear();
  WritePagesAndIndex();
}

std::string ReferencePages::WritePagesAndIndex() {
  std::string refs = std::string(1, kListSeparator) + "refs=";
  if (referenceIndexCache_.empty()) {
    refs += WriteCategoryPage(PagePath("torvanec.htm"), "Constants");
    refs += WriteCategoryPage(PagePath("torvanee.htm"), "Examples");
    // The cached text includes the opening "refs=", so the line that adds Contributed must not put
    // it in again.
    referenceIndexCache_ = refs;
  }
  refs = referenceIndexCache_ + WriteCategoryPage(PagePath("torvanem.htm"), "Contributed") +
         kListSeparator;
  const std::string page = FillTemplateFile(PagePath("torvane1.ht_"), refs);
  (void)WritePageFile(PagePath("torvane1.htm"), page + std::string(kCrLf));  // skipped
  return page;
}

std::string ReferencePages::WriteCategoryPage(const std::string& file, std::string_view category) {
  const CategoryPage& kind = PageOf(category);
  // Without the template file the page simply starts with an empty head.
  std::string page = ReadWholeFile(PagePath("torvanes.ht_")).value_or("") + std::string(kCrLf);
  // There is nothing to fill in here; the call turns the single quotes into double ones.
  page += FillTemplate("", "<BODY><form NAME='FORM'><input type='hidden' name='SDO' value='_'>");
  page += kCrLf;
  std::string index = FillTemplate("", kind.heading) + std::string(kCrLf);
  // Both marks receive the subcategory, and the part after # must equal the anchor name
  // FormatSubcategory gives its heading.
  const std::string linkTemplate =
      "<a href='torvane" + std::string(kind.letter) + ".htm#%%' target='ZOLMT_list'>%%</a><br>";
  {
    // The block ends the scope before the main INI file is selected below, so that file is the
    // current one afterwards, whatever was current on entry.
    ScopedIniFile scope(
        p_.ini, category == "Contributed" ? p_.files.contributedIniFile : p_.files.mainIniFile);
    for (const std::string& subcategory :
         DataLists::KeysOf(KeysOf(p_.lists, category) + kListSeparator)) {
      index += FillTemplate(subcategory, linkTemplate) + std::string(kCrLf);
      page += FormatSubcategory(category, subcategory) + std::string(kCrLf);
    }
  }
  p_.ini.SetCurrentIniFile(p_.files.mainIniFile);
  page += "</form></body>";
  page += kCrLf;
  (void)WritePageFile(file, page);  // an unwritable page is skipped
  return index;
}

std::string ReferencePages::FormatSubcategory(std::string_view category,
                                              std::string_view subcategory) {
  const std::string section = std::string(category) + "-" + std::string(subcategory);
  std::string block =
      FillTemplate(subcategory, "<pre><a name='%%'><h4>%%</h4></a>") + std::string(kCrLf);

  // In the order of a sorted list: by description, then name, letter case not counted, entries
  // that sort alike in file order; entries without a description come first.
  std::vector<std::string> sorted;
  for (const std::string& name :
       DataLists::KeysOf(p_.ini.ReadIniSection(section) + kListSeparator)) {
    std::string description;
    p_.ini.ReadIniValue(category, subcategory, name, &description);
    sorted.push_back(description + kSortSeparator + name);
  }
  std::stable_sort(sorted.begin(), sorted.end(), SortsBeforeIgnoringCase);
  // The prefix belongs to the subcategory as a whole: it is looked up under the category with the
  // subcategory as the name.
  const std::string prefix = p_.ini.ReadIniValue(category, "", subcategory);

  for (const std::string& item : sorted) {
    const std::string name = item.substr(item.find(kSortSeparator) + 1);
    std::string description;
    const std::string value = p_.ini.ReadIniValue(category, subcategory, name, &description);
    // For token "5|k" the template yields sdo(_"_5|k_"_), and the replacement after the loop makes
    // it sdo('5|k'). The closing underscore of an example's "5|_" survives, because the match
    // starts at the underscore next to the quote.
    const EntryButton button = ButtonOf(category, subcategory, prefix, name, value, description);
    // The token stands in a JavaScript string inside an HTML attribute: escaped for the script
    // here, for the markup by the template.
    block += FillTemplate(EscapeScriptString(button.token),
                          "<INPUT type='radio' name='rad' onclick='sdo(_'_%%_'_)'>");
    block += EscapeMarkup(button.label);
    block += kCrLf;
  }
  // The template's quotes became double quotes; those around the token turn single again.
  ReplaceAll(block, "_\"_", "'");
  block += "</pre>";
  return block;
}

}  // namespace torvane

#pragma once
// The files the web site serves, and nothing else: the index page at "/", the generated reference
// pages, and the files of the program directory's web/ folder under "/web/". Never a database
// (INI) file or a template, never a path that climbs out ("..") or is absolute, never a symbolic
// link that leads out of web/.

#include <optional>
#include <string>
#include <string_view>

namespace torvane {

struct SiteFile {
  std::string path;
  std::string contentType;
};

class SiteFiles {
 public:
  explicit SiteFiles(std::string programDirectory);

  // The generated pages, each in the program directory.
  static constexpr std::string_view kGeneratedPages[] = {"torvane1.htm", "torvanec.htm",
                                                         "torvanee.htm", "torvanem.htm"};

  // The file a decoded request path names, when the site serves one.
  std::optional<SiteFile> Resolve(std::string_view path) const;
  // The type a file is sent with, by its extension.
  static std::string ContentTypeOf(std::string_view fileName);

 private:
  std::optional<SiteFile> ResolveWebFile(std::string_view relative) const;

  std::string programDirectory_;
};

}  // namespace torvane

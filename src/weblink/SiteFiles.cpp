/*
 * Maps a request path to a file on disk, or to nothing. Resolve compares the path with the fixed
 * list of generated pages and sends what starts with the web prefix to ResolveWebFile. There the
 * text of the path is checked before the disk is touched, and the resolved file is checked once
 * more, since links can lead elsewhere. Whatever fails a check gives an empty result, without a
 * reason.
 */
#include "weblink/SiteFiles.h"

#include <filesystem>
#include <system_error>

#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr std::string_view kWebFolder = "web";
constexpr std::string_view kWebPrefix = "/web/";
// Database files, the database editor's copy and the templates.
constexpr std::string_view kNeverServed[] = {".ini", ".in_", ".ht_"};

// From the last dot on, dot included: "a.b.ini" gives ".ini". A name without a dot gives an empty
// text, which equals no listed extension.
std::string_view ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool NeverServed(std::string_view name) {
  for (std::string_view extension : kNeverServed) {
    if (EqualsIgnoringCase(ExtensionOf(name), extension)) return true;
  }
  return false;
}

// Plain names only: no empty part (which "//" or a leading "/" would give), none that starts
// with a dot (".." and hidden files), no backslash and no NUL.
bool IsPlainRelativePath(std::string_view relative) {
  // The length 2 is given because the NUL would otherwise end the literal after the backslash.
  if (relative.empty() || relative.find_first_of(std::string_view("\\\0", 2)) != relative.npos) {
    return false;
  }
  while (true) {
    const std::size_t slash = relative.find('/');
    const std::string_view part = relative.substr(0, slash);
    // Folders are tested like the file name, so "x.ini/a.txt" is refused as well. A slash at the
    // end leaves an empty last part and is refused too.
    if (part.empty() || part.front() == '.' || NeverServed(part)) return false;
    if (slash == std::string_view::npos) return true;
    relative.remove_prefix(slash + 1);
  }
}

// True when path lies inside folder (both fully resolved).
bool LiesInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  // Compared part by part, not as text, so /srv/web2/a does not count as inside /srv/web. The
  // folder itself is not inside either, as a further part must follow.
  auto part = path.begin();
  for (const auto& folderPart : folder) {
    if (part == path.end() || *part != folderPart) return false;
    ++part;
  }
  return part != path.end();
}

}  // namespace

SiteFiles::SiteFiles(std::string programDirectory)
    : programDirectory_(std::move(programDirectory)) {}

std::optional<SiteFile> SiteFiles::Resolve(std::string_view path) const {
  if (path == "/") path = "/torvane1.htm";
  for (std::string_view page : kGeneratedPages) {
    // The size is compared first, which also keeps substr(1) from throwing on an empty path.
    if (path.size() == page.size() + 1 && path.substr(1) == page) {
      const std::string file = programDirectory_ + "/" + std::string(page);
      std::error_code error;
      if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
      return SiteFile{file, ContentTypeOf(page)};
    }
  }
  if (path.starts_with(kWebPrefix)) {
    return ResolveWebFile(path.substr(kWebPrefix.size()));
  }
  return std::nullopt;
}

std::optional<SiteFile> SiteFiles::ResolveWebFile(std::string_view relative) const {
  if (!IsPlainRelativePath(relative)) return std::nullopt;
  namespace fs = std::filesystem;
  std::error_code error;
  // The folder is resolved too, because LiesInside compares full paths and web may itself be a
  // link. A missing folder ends here with an error.
  const fs::path folder = fs::canonical(fs::path(programDirectory_) / kWebFolder, error);
  if (error) return std::nullopt;
  // Every symbolic link resolved: the file must still lie in web/ and be no INI file or template.
  const fs::path file = fs::canonical(folder / fs::path(std::string(relative)), error);
  // The name is tested again after resolving: a link a.txt to data.ini within the folder passes
  // the first test and fails this one.
  if (error || !LiesInside(file, folder) || NeverServed(file.filename().string()) ||
      !fs::is_regular_file(file, error)) {
    return std::nullopt;
  }
  return SiteFile{file.string(), ContentTypeOf(file.filename().string())};
}

std::string SiteFiles::ContentTypeOf(std::string_view fileName) {
  static constexpr struct {
    std::string_view extension, type;
  } kTypes[] = {
      {".htm", "text/html; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".gif", "image/gif"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
  };
  // Letter case does not matter, so LOGO.PNG is image/png. An unknown or absent extension is sent
  // as plain bytes.
  const std::string_view extension = ExtensionOf(fileName);
  for (const auto& known : kTypes) {
    if (EqualsIgnoringCase(extension, known.extension)) return std::string(known.type);
  }
  return "application/octet-stream";
}

}  // namespace torvane

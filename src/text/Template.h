#pragma once
// The "%%" placeholder convention of all generated HTML.

#include <string>
#include <string_view>

namespace torvane {

// The template without blanks at both ends, its single quotes turned into double quotes, and
// every "%%" replaced by the HTML-escaped value. An empty value leaves the markers in place.
std::string FillTemplate(std::string_view value, std::string_view templateText);

// The file's lines, each ended by CR LF, with every %%name%% replaced by the value of the field
// called name (inserted as it is, unescaped). "" for a file that cannot be opened.
std::string FillTemplateFile(const std::string& fileName, std::string_view fields);

}  // namespace torvane

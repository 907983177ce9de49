#pragma once

#include <string>

namespace torvane {

// Removes blanks at both ends and writes the HTML special characters as the entities &amp;,
// &quot;, &lt; and &gt; (ampersands first, so the later entities are not escaped again).
void EscapeHtml(std::string& text);

}  // namespace torvane

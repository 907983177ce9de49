/*
 * Works in place and must run once per value: a second run turns "&lt;" into "&amp;lt;".
 */
#include "text/EscapeHtml.h"

#include "text/ReplaceAll.h"
#include "text/TextBasics.h"

namespace torvane {

void EscapeHtml(std::string& text) {
  text = std::string(TrimBlanks(text));
  ReplaceAll(text, "&", "&amp;");
  ReplaceAll(text, "\"", "&quot;");
  ReplaceAll(text, "<", "&lt;");
  ReplaceAll(text, ">", "&gt;");
}

}  // namespace torvane

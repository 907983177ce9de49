#pragma once

#include <string_view>

namespace torvane {

// What a prepared statement is: an expression, a chemical formula, a memory recall, already
// answered by memories, or skipped.
enum class EntryKind { Calc, Form, Mem, Done, Error };

constexpr std::string_view EntryKindName(EntryKind kind) {
  switch (kind) {
    case EntryKind::Calc:
      return "Calc";
    case EntryKind::Form:
      return "Form";
    case EntryKind::Mem:
      return "Mem";
    case EntryKind::Done:
      return "Done";
    case EntryKind::Error:
      return "error";
  }
  return "";
}

}  // namespace torvane

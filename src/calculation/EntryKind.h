#pragma once

namespace torvane {

// What a prepared statement is: an expression, a chemical formula, a memory recall, already
// answered by memories, or skipped.
enum class EntryKind { Calc, Form, Mem, Done, Error };

}  // namespace torvane

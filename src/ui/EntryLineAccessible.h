#pragma once
// What screen readers see of the entry line: an editable text whose offsets are kept inside the
// text. Assistive tools ask about the places they were told of a moment before (the caret at
// the end of a long line); after a calculation has put a shorter text there, Qt's own text
// interface would warn "QTextCursor::setPosition: Position ... out of range" for each such
// question and answer with the wrong characters.

namespace torvane {

// Makes the entry lines (EntryEdit) of this program use it; once per program is enough.
void UseEntryLineAccessibility();

}  // namespace torvane

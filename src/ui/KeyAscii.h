#pragma once
// The character code a key press stands for, as the handlers of the windows see it: Enter is 13,
// Backspace 8, printable ASCII its code; 0 for keys the handlers are not told about.

#include <QKeyEvent>

#include "forms/KeyCodes.h"

namespace torvane {

inline int KeyAsciiOf(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return kEnterKey;
  if (event.key() == Qt::Key_Backspace) return 8;
  const QString text = event.text();
  if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 127) {
    return text[0].unicode();
  }
  return 0;
}

}  // namespace torvane

#pragma once
// Text between the logic (UTF-8 bytes in std::string) and Qt (UTF-16 QString). The logic counts
// caret positions in bytes of its text, Qt in UTF-16 units: convert at every crossing.

#include <QString>

#include <string>
#include <string_view>

namespace torvane {

inline QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The number of UTF-8 bytes before Qt position `position` of text.
inline int ByteOffsetOf(const QString& text, int position) {
  return static_cast<int>(text.left(position).toUtf8().size());
}

// The Qt position of the character that starts at or after byte `offset` of text's UTF-8 form.
inline int QtPositionOf(const QString& text, int offset) {
  int bytes = 0;
  for (int position = 0; position < text.size(); ++position) {
    if (bytes >= offset) return position;
    const char16_t unit = text[position].unicode();
    if (unit < 0x80) {
      bytes += 1;
    } else if (unit < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(unit)) {
      bytes += 4;
      ++position;  // the low surrogate belongs to the same character
    } else {
      bytes += 3;
    }
  }
  return static_cast<int>(text.size());
}

}  // namespace torvane

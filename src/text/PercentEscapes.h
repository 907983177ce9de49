#pragma once

#include <string>

namespace torvane {

// Decodes the percent escapes of text in place, left to right, as the request link always has:
// at least two characters must follow the "%"; a single hex digit ("%4G") stands for its value
// and the character after it is dropped; %00 stays; a "%" produced by decoding (%25) is not
// decoded again.
void DecodePercentEscapes(std::string& text);

}  // namespace torvane

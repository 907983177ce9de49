// DecodeQueryString and GetQueryValue on any request text and field name: the value found is a
// field's text without blanks at its ends and without a separator.
//
// Input: the raw request, then (read from the end) the name of the field to read.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "text/QueryString.h"
#include "text/TextBasics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using torvane::fuzzing::Require;
  FuzzedDataProvider input(data, size);
  const std::string name = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 16));
  const std::string raw = input.ConsumeRemainingBytesAsString();
  const std::string fields = torvane::DecodeQueryString(raw);
  for (const std::string& asked : {name, std::string("x"), std::string("HTTP")}) {
    const std::string value = torvane::GetQueryValue(fields, asked);
    Require(value.find(torvane::kListSeparator) == std::string::npos, "one field's value");
    Require(value == torvane::TrimBlanks(value), "no blanks at the ends");
    Require(fields.find(value) != std::string::npos, "the value is part of the fields");
  }
  return 0;
}

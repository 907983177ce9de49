#pragma once
// The radical names the formula reader may expand, and their formulas.

#include <string>
#include <string_view>

namespace torvane {

class RadicalDefinitions {
 public:
  virtual ~RadicalDefinitions() = default;
  // The main file's radical names and then the contributed ones, each between list separators.
  virtual const std::string& RadicalKeys() const = 0;
  // Length of the main file's part of RadicalKeys.
  virtual std::size_t ConstantRadicalsLength() const = 0;
  virtual std::string MainRadical(std::string_view name) = 0;
  virtual std::string ContributedRadical(std::string_view name) = 0;
};

}  // namespace torvane

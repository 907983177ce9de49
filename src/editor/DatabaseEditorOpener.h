#pragma once
// Opens the Modify Database window modally, with the view its factory makes.

#include <functional>
#include <memory>

#include "editor/DatabaseEditor.h"

namespace torvane {

class EditorWindowView;

class DatabaseEditorOpener {
 public:
  // Makes the view of each window opened; without one the window lives in memory only.
  using ViewFactory = std::function<std::unique_ptr<EditorWindowView>()>;

  DatabaseEditorOpener(const EditorParts& parts, ViewFactory views)
      : parts_(parts), views_(std::move(views)) {}

  // Returns when the window has closed, at once when the main file could not be copied; true
  // when Save replaced the main file.
  [[nodiscard]] bool Open();

 private:
  EditorParts parts_;
  ViewFactory views_;
};

}  // namespace torvane

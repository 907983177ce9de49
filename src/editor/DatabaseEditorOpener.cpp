/*
 * Builds a view and an editor for one modal session and reports whether it saved.
 */
#include "editor/DatabaseEditorOpener.h"

#include "forms/InMemoryEditorWindow.h"

namespace torvane {

bool DatabaseEditorOpener::Open() {
  std::unique_ptr<EditorWindowView> view =
      views_ ? views_() : std::make_unique<InMemoryEditorWindow>();
  DatabaseEditor editor(parts_, *view);
  view->SetEvents(&editor);
  if (editor.Open()) {
    parts_.platform.ShowModal(editor);
    editor.OnClosed();
  }
  // The editor is destroyed before the view, so it is detached first.
  view->SetEvents(nullptr);
  return editor.Saved();
}

}  // namespace torvane

#include "editor/DatabaseEditorOpener.h"

#include "forms/MemoryEditorWindow.h"

namespace torvane {

bool DatabaseEditorOpener::Open() {
  std::unique_ptr<EditorWindowView> view =
      views_ ? views_() : std::make_unique<MemoryEditorWindow>();
  DatabaseEditor editor(parts_, *view);
  view->SetEvents(&editor);
  if (editor.Form_Load()) {
    parts_.platform.ShowModal(editor);
    editor.Form_Unload();
  }
  view->SetEvents(nullptr);
  return editor.Saved();
}

}  // namespace torvane

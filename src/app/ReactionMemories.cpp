#include "app/ReactionMemories.h"

#include "app/Session.h"
#include "engine/NumberText.h"
#include "forms/MainWindowView.h"

namespace torvane {

void KeepAsMemories(Session& session, const std::vector<ReactionMemory>& results) {
  if (results.empty()) return;
  for (const ReactionMemory& result : results)
    session.memories.AddMemory(result.value, result.formula, true);
  // X is what the next calculation reads from the window, as after a calculated result.
  const double last = results.back().value;
  session.io.XValue = last;
  session.window.txtX().SetCaption(GeneralNumberText(last));
  session.window.LblX().SetVisible(true);
  session.window.txtX().SetVisible(true);
}

}  // namespace torvane

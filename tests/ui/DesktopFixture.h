#pragma once
// A whole desktop program over a database of its own: the Qt main window, the Qt platform and a
// session whose files lie in a fresh folder, with helpers that act as the user would.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "app/ReactionMemories.h"
#include "app/Session.h"
#include "support/TempDirectory.h"
#include "ui/CompositionWindow.h"
#include "ui/DesignScale.h"
#include "ui/ModalViews.h"
#include "ui/QtEditorWindow.h"
#include "ui/QtMainWindow.h"
#include "ui/QtPlatform.h"
#include "ui/QtSimplexWindow.h"
#include "ui/ReactionWindow.h"

namespace torvane::testing_support {

// Runs act on the next modal window that opens (a message box, a question, a dialog) once it
// shows and has become the active window (or after two seconds), from inside its own event loop.
inline void WhenModalOpens(std::function<void(QWidget& modal)> act,
                           const QWidget* opened = QApplication::activeModalWidget(),
                           int triesLeft = 200) {
  QTimer::singleShot(10, [act = std::move(act), opened, triesLeft] {
    QWidget* modal = QApplication::activeModalWidget();
    const bool shown = modal != nullptr && modal != opened && modal->isVisible();
    if (!shown || (!modal->isActiveWindow() && triesLeft > 0)) {
      WhenModalOpens(act, opened, triesLeft - 1);
      return;
    }
    act(*modal);
  });
}

class DesktopFixture {
 public:
  explicit DesktopFixture(const std::string& mainIni, const std::string& contributedIni = "")
      : scale(96.0), platform(modals), window(scale) {
    directory.Write("TORVANE.INI", mainIni);
    if (!contributedIni.empty()) directory.Write("TORVANEC.INI", contributedIni);
    platform.SetMainWindow(&window.Window());
    session = std::make_unique<Session>(ProgramFiles::In(directory.Path()), window, platform,
                                        QtSimplexWindow::Factory(scale, modals, &window.Window()),
                                        QtEditorWindow::Factory(scale, modals, &window.Window()));
    window.SetController(&session->controller);
    window.SetUserGuide(directory.File("TORVANE.TXT"));  // as the program finds it
    compositions = std::make_unique<CompositionWindows>(session->calculator.Formulas(), platform,
                                                        &window.Window(), &window.clipboardLabel());
    window.SetCompositionHandler(
        [this](const std::string& formula) { compositions->Open(formula); });
    reactions = std::make_unique<ReactionWindows>(
        session->calculator.Formulas(),
        [this](const std::vector<ReactionMemory>& results) { KeepAsMemories(*session, results); },
        &window.Window());
    window.SetReactionHandler([this](const std::string& text) { reactions->Open(text); });
    session->Start("");
  }

  // Shows the window as the program does at start and waits until it can take input; false
  // when it never became active.
  bool Show() {
    window.Window().show();
    window.entryLine().SetFocus();
    QApplication::setActiveWindow(&window.Window());
    return QTest::qWaitForWindowActive(&window.Window());
  }

  // Types text into the entry line and presses Enter.
  void Enter(const std::string& text) {
    QWidget* entry = window.entryLine().widget();
    entry->setFocus();
    QTest::keyClicks(entry, QString::fromStdString(text));
    QTest::keyClick(entry, Qt::Key_Return);
  }

  TempDirectory directory;
  DesignScale scale;
  ModalViews modals;
  QtPlatform platform;
  QtMainWindow window;
  std::unique_ptr<Session> session;
  std::unique_ptr<CompositionWindows> compositions;
  std::unique_ptr<ReactionWindows> reactions;
};

}  // namespace torvane::testing_support

#pragma once
// The main window in Qt: every control of the design at its place, the menu bar, and the user's
// actions handed to the main window's controller.

#include <QMainWindow>

#include <functional>
#include <memory>

#include "forms/EntryLineHistory.h"
#include "forms/MainWindowView.h"
#include "ui/DesignScale.h"
#include "ui/HelpWindow.h"
#include "ui/QtButton.h"
#include "ui/QtLabel.h"
#include "ui/QtListBox.h"
#include "ui/QtMenuItems.h"
#include "ui/QtTextBox.h"

namespace torvane {

class BuiltForm;
class DesignForm;
class MainWindowController;

class QtMainWindow : public MainWindowView {
 public:
  explicit QtMainWindow(const DesignScale& scale = DesignScale::ForScreen());
  ~QtMainWindow() override;
  QtMainWindow(const QtMainWindow&) = delete;
  QtMainWindow& operator=(const QtMainWindow&) = delete;

  QMainWindow& Window() { return *window_; }
  // The client area below the menu bar, at the design size until the user enlarges the window.
  QWidget& Form();
  // Where the user's actions go.
  void SetController(MainWindowController* controller) { controller_ = controller; }
  // Offers "Composition..." in the context menus of the entry line and of the memory lines of
  // molar masses; open(formula) shows the composition.
  void SetCompositionHandler(std::function<void(const std::string& formula)> open);
  // Offers "Reaction..." at the top of the Examples menu and in the entry line's context menu;
  // open(text) shows the Reaction window, with the entry line's text from its context menu and
  // "" from the Examples menu.
  void SetReactionHandler(std::function<void(const std::string& text)> open);
  // The context menu of a memory line (nullptr when the line offers none); the caller runs it.
  std::unique_ptr<QMenu> MemoryContextMenu(int line);
  // The menu bar's menus by design name (the design's menus and "mnuHelp"), nullptr for others.
  QMenu* Menu(std::string_view name) const;
  // A menu item by its design name (the File and Options menus' items, the About menu, and
  // "mnuGuide" and "mnuKeys" of Help), nullptr for others.
  QAction* MenuAction(std::string_view name) const;
  // The user guide the Help window shows (TORVANE.TXT of the program folder).
  void SetUserGuide(std::string path) { userGuide_ = std::move(path); }
  // Opens the Help window (or brings it forward) on that page.
  HelpWindow& ShowHelp(HelpWindow::Page page);

  std::string Caption() const override;
  void SetCaption(std::string_view caption) override;

  QtLabel& promptLabel() override { return *promptLabel_; }
  QtEntryTextBox& entryLine() override { return *entryLine_; }
  QtButton& calculateButton() override { return *calculateButton_; }
  QtListBox& sideList() override { return *sideList_; }
  QtLabel& memoriesHint() override { return *memoriesHint_; }
  QtListBox& memoryList() override { return *memoryList_; }
  QtLabel& resultCaption() override { return *resultCaption_; }
  QtLabel& resultLabel() override { return *resultLabel_; }
  QtLabel& errorCaption() override { return *errorCaption_; }
  QtLabel& errorLabel() override { return *errorLabel_; }
  QtLabel& clipboardLabel() override { return *clipboardLabel_; }

  QtMenuItemArray& examplesMenu() override { return *examplesMenu_; }
  QtMenuItemArray& constantsMenu() override { return *constantsMenu_; }
  QtMenuItemArray& contributedMenu() override { return *contributedMenu_; }
  QtMenuItem& quickSimplexOption() override { return *quickSimplexOption_; }
  QtMenuItem& abbreviationsOption() override { return *abbreviationsOption_; }
  QtMenuItem& expandRadicalsOption() override { return *expandRadicalsOption_; }
  QtMenuItem& digitsFromInputOption() override { return *digitsFromInputOption_; }

  Control* ControlNamed(std::string_view name) override;

 private:
  void BuildControls(const DesignScale& scale);
  void BuildMenus();
  void BuildHelpMenu();
  // The item array of a run-time menu: its placeholder, and chosen items going to the handler.
  std::unique_ptr<QtMenuItemArray> ItemArray(std::string_view menuName, std::string_view arrayName,
                                             void (MainWindowController::*chosen)(int));
  void DescribeForAccessibility();
  void ConnectControls();
  // Runs handler on the controller, when there is one.
  void Notify(void (MainWindowController::*handler)());
  // The program's own items of the entry line's context menu.
  void ExtendEntryMenu(QMenu& menu);

  std::unique_ptr<QMainWindow> window_;
  DesignForm* form_ = nullptr;  // owned by window_
  std::unique_ptr<BuiltForm> built_;
  MainWindowController* controller_ = nullptr;
  std::function<void(const std::string& formula)> openComposition_;
  std::function<void(const std::string& text)> openReaction_;
  EntryLineHistory history_;
  std::string userGuide_;
  HelpWindow* help_ = nullptr;  // owned by window_
  std::map<std::string, QMenu*, std::less<>> menus_;
  std::map<std::string, QAction*, std::less<>> actions_;

  std::unique_ptr<QtLabel> promptLabel_, memoriesHint_, resultCaption_, resultLabel_, errorCaption_,
      errorLabel_, clipboardLabel_;
  std::unique_ptr<QtEntryTextBox> entryLine_;
  std::unique_ptr<QtButton> calculateButton_;
  std::unique_ptr<QtListBox> sideList_, memoryList_;
  // The design's link queue and link item, never shown: the request link keeps its own.
  std::unique_ptr<QtListBox> linkQueue_;
  std::unique_ptr<QtLabel> linkItem_;
  std::unique_ptr<QtMenuItemArray> examplesMenu_, constantsMenu_, contributedMenu_;
  std::unique_ptr<QtMenuItem> quickSimplexOption_, abbreviationsOption_, expandRadicalsOption_,
      digitsFromInputOption_;
};

}  // namespace torvane

// The floor of the desktop program's start: a bare Qt Widgets window with a list and a text box,
// reporting its first frame as torvane-desktop does (bench/desktop-startup.sh).

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/FirstPaintProbe.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLineEdit(&window));
  auto* list = new QListWidget(&window);
  list->addItems({QStringLiteral("M1: 2\t1+1"), QStringLiteral("M2: 4\t2+2")});
  layout->addWidget(list);
  torvane::ReportFirstPaintIfAsked(window);
  window.resize(552, 342);
  window.show();
  return QApplication::exec();
}

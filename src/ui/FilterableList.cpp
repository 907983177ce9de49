/*
 * Keeps a line edit in the top margin of a DesignList: the constructor reserves the margin, and
 * each resize fits the field to the new width.
 */
#include "ui/FilterableList.h"

#include <QResizeEvent>

namespace torvane {

FilterableList::FilterableList(QWidget* parent) : DesignList(parent), filter_(new QLineEdit(this)) {
  filter_->setObjectName(QStringLiteral("lstKeyFilter"));
  filter_->setPlaceholderText(QStringLiteral("Filter"));
  filter_->setAccessibleName(QStringLiteral("Filter the entries"));
  filter_->setAccessibleDescription(
      QStringLiteral("Shows only the entries that hold what is typed; Down goes to the list, "
                     "Enter chooses the first entry shown."));
  SetTopMargin(filter_->sizeHint().height());
}

void FilterableList::resizeEvent(QResizeEvent* event) {
  DesignList::resizeEvent(event);
  // contentsRect leaves out the frame; the height must stay the one the constructor reserved.
  const QRect inside = contentsRect();
  filter_->setGeometry(inside.left(), inside.top(), inside.width(), filter_->sizeHint().height());
}

}  // namespace torvane

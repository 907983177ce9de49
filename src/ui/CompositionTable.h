#pragma once
// The composition of a formula as the table of its window shows it: one row per element and the
// total, and the same as tab-separated text for the clipboard.

#include <QString>
#include <QStringList>

#include <vector>

#include "chemistry/Composition.h"

namespace torvane {

// Element, count, mass (g/mol), mass %, atom %.
using CompositionRow = QStringList;

QStringList CompositionHeader();
// The element rows in the order the formula names them, then the total.
std::vector<CompositionRow> CompositionRows(const Composition& composition);
// Header and rows, columns separated by tabs, each line ended by a line feed.
QString CompositionText(const Composition& composition);

}  // namespace torvane

/*
 * Formats a composition as strings in one place, CompositionRows, and joins those same rows into
 * the clipboard text, so the table and the copied text agree digit for digit.
 */
#include "ui/CompositionTable.h"

#include "ui/QtText.h"

namespace torvane {
namespace {

QString Count(double atoms) {
  // Six significant digits without trailing zeros: 2.0 gives "2" and 0.5 gives "0.5", while
  // 1000000 turns to exponent form.
  return QString::number(atoms, 'g', 6);
}
QString Mass(double mass) {
  return QString::number(mass, 'f', 3);
}
QString Percent(double percent) {
  return QString::number(percent, 'f', 2);
}

}  // namespace

QStringList CompositionHeader() {
  return {QStringLiteral("Element"), QStringLiteral("Count"), QStringLiteral("Mass (g/mol)"),
          QStringLiteral("Mass %"), QStringLiteral("Atom %")};
}

std::vector<CompositionRow> CompositionRows(const Composition& composition) {
  std::vector<CompositionRow> rows;
  for (const ElementShare& share : composition.elements) {
    rows.push_back({ToQt(share.symbol), Count(share.atoms), Mass(share.mass),
                    Percent(share.massPercent), Percent(share.atomPercent)});
  }
  const bool any = !composition.elements.empty();
  // The total's percentages are set, not added up, because the rounded rows may sum to 99.99 or
  // 100.01; with no elements they are 0.00.
  rows.push_back({QStringLiteral("Total"), Count(composition.atoms), Mass(composition.molarMass),
                  Percent(any ? 100.0 : 0.0), Percent(any ? 100.0 : 0.0)});
  return rows;
}

QString CompositionText(const Composition& composition) {
  QString text = CompositionHeader().join(QLatin1Char('\t')) + QLatin1Char('\n');
  for (const CompositionRow& row : CompositionRows(composition)) {
    text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return text;
}

}  // namespace torvane

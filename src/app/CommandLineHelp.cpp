/*
 * Answers help and version requests with fixed text. Two predicates compare the argument text with
 * the accepted spellings, and two builders return finished strings. Nothing here prints, reads a
 * file or keeps state, so the calls may come in any order and the output is left to the caller.
 * The usage text repeats by hand what other code decides, so the two have to be edited together.
 */
#include "app/CommandLineHelp.h"

#include "config/Version.h"

namespace torvane {

// The whole text has to match, not just its first word: "-h" gives true, while "--help DDE",
// "--HELP" and an empty text give false.
bool IsHelpRequest(std::string_view argumentText) {
  return argumentText == "--help" || argumentText == "-h";
}

// There is no short form: "-v" gives false.
bool IsVersionRequest(std::string_view argumentText) {
  return argumentText == "--version";
}

// The label becomes a std::string so that + joins text; the line end is already included.
std::string VersionText() {
  return "torvane " + std::string(kVersionLabel) + "\n";
}

// ModeOf compares the words clipboard, HTML and DDE, case included, and LineInputOf the forms -
// and -f. The "line N: " prefix comes from RunEntryLines, the exit statuses 1 and 2 of those runs
// from RunLineInput.
std::string UsageText() {
  // In this raw literal blanks, line ends and backslashes come out as typed. A closing parenthesis
  // directly followed by a double quote would end it early.
  return R"(Usage: torvane [ENTRY | - | -f FILE | clipboard | HTML | DDE]
       torvane --reaction REACTION [--amount SPECIES=AMOUNT]...

  torvane 'ENTRY'     calculates the entry line once, prints every memory it made
                      ("M1: value<Tab>formula"), leaves the last result in the
                      clipboard and ends; failures go to standard error, exit status 1
  torvane -           calculates each line of standard input (or of FILE) as an
  torvane -f FILE     entry line, one after the other: memories and X carry over;
                      prints the memories as above; a failing line is reported on
                      standard error as "line N: message" and the next goes on;
                      exit status 1 when a line failed, 2 when FILE cannot be read
  torvane clipboard   calculates the text the clipboard holds
  torvane             the calculator window (without a display: the web link,
  torvane DDE         headless, on http://127.0.0.1:8642/)
  torvane HTML        writes the HTML reference pages first
  torvane --reaction 'Fe + O2 = Fe2O3' --amount Fe=10g
                      balances the reaction and prints it ("4 Fe + 3 O2 = 2 Fe2O3")
                      with its table, tab-separated: side, coefficient and molar mass
                      of each species; with amounts also its moles, grams and what is
                      left over, and the limiting reactant. Notes go to standard
                      error; a reaction that cannot be balanced, exit status 1

Reactions: species separated by "+", the sides by =, ->, => or an arrow such
as U+2192; each species a formula as MW() reads it, hydrates joined by . or
(.) but never by "+"; a whole number before a species is its coefficient,
and is checked.
Amounts: a number with g, mg, kg, mol or mmol; a number alone is grams.

Entry lines hold calculations separated by ";" (a comment follows "'"):
  2*LOG(100)+3^2        arithmetic with LOG, LN, EXP, SQRT, pH, "!" and E notation
  MW(CuSO4.5H2O)        molar mass; a formula typed alone gives it too: H2O
  WT%(Cu,CuSO4.5H2O)    weight percent of an element; WT%(H2O) for every element
  MOL%(C,CH4)           mole (atom) percent
  <NA>*2                a constant of TORVANE.INI; 25; <CTOK(X)> a function of X
  1.8E-5; SQRT(X*0.1)   X is the last result; M1, M2 ... are the memories
  X^2=2, x0=1           an equation in X, solved numerically (options x0=, dx=)
  2/3#3                 "#" and a digit: significant digits (at the start: kept)

Files, in the program's folder (or TORVANE_HOME):
  TORVANE.INI   options, atomic weights, constants, radicals, examples
  TORVANEC.INI  values contributed by registered users of the web version
  TORVANEP.INI  their passwords and contribution records
  TORVANE.TXT   the user guide

Environment:
  TORVANE_HOME      the folder of the files above
  TORVANE_HEADLESS  1: no window even when a display is present
  TORVANE_TRACE     file that receives the developer trace of the "testing" switch
)";
}

}  // namespace torvane

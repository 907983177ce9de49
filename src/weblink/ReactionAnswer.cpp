/*
 * Answers the reaction part of a calculation request: it balances the reaction, fills in the
 * amounts sent and returns the results as further fields for the answer page. The request is split
 * into fields, a worksheet is loaded with the reaction and then the amounts, and its results are
 * turned into markup. The table it writes is also the next request's form: its inputs and buttons
 * carry the field names that are read back here. Text from the request or the worksheet is escaped
 * on its way into a field, once, either by the markup builders or where the field is appended.
 */
#include "weblink/ReactionAnswer.h"

#include <algorithm>
#include <optional>

#include "chemistry/ReactionProblem.h"
#include "chemistry/ReactionText.h"
#include "text/EscapeHtml.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr std::string_view kReactionField = "REACTION";
constexpr std::string_view kAmountPrefix = "AMOUNT:";
constexpr std::string_view kBalanceField = "BALANCE";
constexpr std::string_view kKeepField = "KEEP";

// Both are views into the request's text, which must outlive the list.
struct Field {
  std::string_view name, value;
};

// The decoded request's fields, in the order sent.
std::vector<Field> FieldsOf(std::string_view fields) {
  std::vector<Field> list;
  while (!fields.empty()) {
    // The last field has no separator after it; find then gives npos, and the min takes the rest
    // of the text.
    const std::size_t end = std::min(fields.find(kListSeparator), fields.size());
    const std::string_view field = fields.substr(0, end);
    // Split at the first equals sign, so a value may hold more of them. A piece without one is
    // dropped.
    if (const std::size_t equals = field.find('='); equals != std::string_view::npos) {
      list.push_back({field.substr(0, equals), TrimBlanks(field.substr(equals + 1))});
    }
    fields.remove_prefix(std::min(end + 1, fields.size()));
  }
  return list;
}

// A field sent empty gives an empty value, a field not sent gives nullopt; the callers below rely
// on the difference.
std::optional<std::string_view> FirstValue(const std::vector<Field>& fields,
                                           std::string_view name) {
  for (const Field& field : fields) {
    if (field.name == name) return field.value;
  }
  return std::nullopt;
}

// The separator leads, so results can simply be appended one after another. The value goes in as
// it is: the caller escapes it.
std::string WithSeparator(std::string_view name, std::string_view value) {
  std::string field(1, kListSeparator);
  field.append(name).push_back('=');
  field.append(value);
  return field;
}

// Compares the formula exactly, so text from the request goes through SpeciesFormula first. A
// formula that occurs twice gives its first row.
std::optional<std::size_t> RowOf(const ReactionBalance& balance, std::string_view formula) {
  for (std::size_t j = 0; j < balance.species.size(); ++j) {
    if (balance.species[j].formula == formula) return j;
  }
  return std::nullopt;
}

// Each amount goes to the first species of its formula; the first amount sent for it wins, and
// an amount of a species the reaction no longer holds is dropped, as the window drops it.
void FillInAmounts(ReactionWorksheet& sheet, const std::vector<Field>& fields) {
  std::vector<bool> filled(sheet.Balance().species.size(), false);
  for (const Field& field : fields) {
    if (field.name.substr(0, kAmountPrefix.size()) != kAmountPrefix) continue;
    // "AMOUNT:Fe" leaves "Fe" after the prefix, which is then looked up among the balanced
    // species; the reaction must therefore be set before the amounts.
    const std::optional<std::size_t> row =
        RowOf(sheet.Balance(), SpeciesFormula(field.name.substr(kAmountPrefix.size())));
    if (!row || filled[*row]) continue;
    // Marked even when the value is empty, so a later amount for the same species cannot replace a
    // first one left blank.
    filled[*row] = true;
    sheet.SetAmount(*row, field.value);
  }
}

// Only the label is escaped here. content is finished markup, and attributes must begin with a
// blank because it follows the tag name directly.
std::string Cell(std::string_view tag, std::string_view label, std::string_view content,
                 std::string_view attributes = {}) {
  std::string cell = "<" + std::string(tag) + std::string(attributes) + " data-label=\"" +
                     EscapeMarkup(label) + "\">";
  cell.append(content);
  return cell + "</" + std::string(tag) + ">";
}

// The name is the prefix plus the formula, which is how FillInAmounts finds the species again when
// the form is sent.
std::string AmountInput(std::string_view formula, std::string_view amount) {
  return "<input type=\"text\" class=\"amount\" name=\"" + EscapeMarkup(kAmountPrefix) +
         EscapeMarkup(formula) + "\" value=\"" + EscapeMarkup(amount) +
         "\" aria-label=\"Amount of " + EscapeMarkup(formula) +
         "\" placeholder=\"g or mol\" autocomplete=\"off\" autocapitalize=\"off\" "
         "spellcheck=\"false\" enterkeyhint=\"go\">";
}

// A browser sends the name and value of the pressed submit button only, so KEEP arrives with the
// one formula whose button was used.
std::string KeepButton(std::string_view formula) {
  return "<button type=\"submit\" class=\"keep\" name=\"" + std::string(kKeepField) +
         "\" value=\"" + EscapeMarkup(formula) + "\" title=\"Keep the moles and grams of " +
         EscapeMarkup(formula) + " as memories; the grams become X\">To memories</button>";
}

// One row per species; the amount cells are the form's inputs, and a species whose amounts are
// known has a button that keeps them as memories.
std::string TableMarkup(const ReactionWorksheet& sheet) {
  const ReactionTable table = sheet.Table();
  if (table.rows.empty()) return "";
  const ReactionBalance& balance = sheet.Balance();
  // A list, since several species can limit the reaction together; each of their rows gets the
  // class.
  const std::vector<std::size_t>& limiting = sheet.Amounts().limiting;
  std::string html = "<table class=\"rtable\">\n<thead><tr>";
  for (const std::string& title : table.header)
    html += "<th scope=\"col\">" + EscapeMarkup(title) + "</th>";
  html += "<th scope=\"col\"><span class=\"visually-hidden\">Memories</span></th></tr></thead>\n";
  html += "<tbody>\n";
  // Row j of the table and species j of the balance are taken to be the same species; the formula,
  // the row's class and the memories all depend on that shared order.
  for (std::size_t j = 0; j < table.rows.size(); ++j) {
    const std::vector<std::string>& cells = table.rows[j];
    const std::string& formula = balance.species[j].formula;
    const bool limits = std::find(limiting.begin(), limiting.end(), j) != limiting.end();
    html += std::string("<tr class=\"") + (balance.species[j].product ? "product" : "reactant") +
            (limits ? " limiting" : "") + "\">";
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const std::string& label = table.header[c];
      if (c == kSpeciesColumn) {
        html += Cell("th", label, EscapeMarkup(cells[c]), " scope=\"row\"");
      } else if (c == kAmountColumn) {
        html += Cell("td", label, AmountInput(formula, cells[c]), " class=\"amount-cell\"");
      } else {
        html += Cell("td", label, EscapeMarkup(cells[c]));
      }
    }
    // The button is offered under the same condition that AnswerReaction tests later, memories
    // that are not empty. Without them the cell stays but is blank, so the columns still line up.
    const bool known = !sheet.MemoriesOf(j).empty();
    html += "<td class=\"keep-cell\">" + (known ? KeepButton(formula) : std::string()) + "</td>";
    html += "</tr>\n";
  }
  return html + "</tbody>\n</table>";
}

// The balanced reaction with each coefficient kept on the line of its species ("2 Fe" never
// parts), the text as Text() writes it.
std::string BalanceMarkup(const ReactionBalance& balance) {
  const std::string text = balance.Text();
  std::string html;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = std::string_view(text).substr(at, end - at);
    // A word of digits with another word after it is a coefficient. In "2 Fe + O2" the "2" takes
    // in "Fe" and becomes one term, while "O2" is not all digits and stands alone. The test for an
    // empty word is needed because all_of is true for one.
    const bool coefficient =
        !word.empty() && end < text.size() &&
        std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (coefficient) end = std::min(text.find(' ', end + 1), text.size());
    const std::string_view term = std::string_view(text).substr(at, end - at);
    if (!html.empty()) html += ' ';
    // Compared before escaping, since escaping could change the arrow's characters. Signs stay
    // outside the spans, so a line can break around them.
    const bool sign = term == "+" || term == balance.arrow;
    html += sign ? EscapeMarkup(term) : "<span class=\"term\">" + EscapeMarkup(term) + "</span>";
    at = end + 1;
  }
  return html;
}

std::string Notes(const ReactionBalance& balance) {
  std::string notes;
  for (const std::string& note : balance.notes) {
    if (!notes.empty()) notes += ' ';
    notes += note;
  }
  return notes;
}

std::string NotKnownYet(std::string_view formula) {
  return "Fill in an amount first: the moles and grams of " + std::string(formula) +
         " are not known yet.";
}

std::string KeptText(std::string_view formula) {
  return "The moles and grams of " + std::string(formula) + " are now memories.";
}

}  // namespace

// True for a reaction field that was sent empty, too; AnswerReaction sorts that case out.
bool AsksForReaction(std::string_view fields) {
  return FirstValue(FieldsOf(fields), kReactionField).has_value();
}

bool AsksForReactionOnly(std::string_view fields) {
  const std::vector<Field> list = FieldsOf(fields);
  // The presence of the BALANCE or KEEP field decides, not its value: either one marks the request
  // as made with a button of the reaction form.
  return FirstValue(list, kReactionField) &&
         (FirstValue(list, kBalanceField) || FirstValue(list, kKeepField));
}

// fields always begins with the reaction text as sent, so the form can show it again; memories are
// filled only when a KEEP request finds known amounts.
ReactionAnswer AnswerReaction(FormulaParser& parser, std::string_view fields) {
  const std::vector<Field> list = FieldsOf(fields);
  const std::string_view text = FirstValue(list, kReactionField).value_or("");
  const std::optional<std::string_view> keep = FirstValue(list, kKeepField);
  ReactionAnswer answer;
  answer.fields = WithSeparator("sreaction", EscapeMarkup(text));
  // A reaction field left empty beside a calculation asks for nothing.
  if (text.empty() && !keep && !FirstValue(list, kBalanceField)) return answer;

  ReactionWorksheet sheet(parser);
  sheet.SetReaction(text);
  FillInAmounts(sheet, list);
  const ReactionBalance& balance = sheet.Balance();
  // A reaction that does not balance reports its own problem, and the amounts' problem is asked
  // for only once it does.
  std::string problem = balance.Balanced() ? sheet.AmountProblem() : balance.problem;
  std::string kept;
  if (keep && balance.Balanced()) {
    const std::string formula = SpeciesFormula(*keep);
    const std::optional<std::size_t> row = RowOf(balance, formula);
    if (row) answer.memories = sheet.MemoriesOf(*row);
    if (!answer.memories.empty()) {
      kept = KeptText(formula);
    } else if (problem.empty()) {
      problem = row ? NotKnownYet(formula) : reaction_text::NotASpecies(formula, balance.Text());
    }
  }
  // From here on every field is written, empty or not. The reaction and the table are markup
  // already and go in as they are; escaping them again would show their tags as text.
  answer.fields += WithSeparator("reaction", BalanceMarkup(balance));
  answer.fields += WithSeparator("rnote", EscapeMarkup(Notes(balance)));
  answer.fields += WithSeparator("rerr", EscapeMarkup(problem));
  answer.fields += WithSeparator("rtable", TableMarkup(sheet));
  answer.fields += WithSeparator("rlimit", EscapeMarkup(sheet.Table().limiting));
  answer.fields += WithSeparator("rtsv", EscapeMarkup(sheet.CopyText()));
  answer.fields += WithSeparator("rkept", EscapeMarkup(kept));
  return answer;
}

}  // namespace torvane

/* Torvane web pages: the one script of the calculator, of the reference lists shown in its frame
   ZOLMT_list, of the help page and of the contribution pages. Every page works without it; the
   script only adds conveniences: on the calculator it answers in place (the form is sent with
   fetch, the answer page is read and its fields put into this page, the browser's history keeps
   each answer). No inline script anywhere; the list pages' onclick="sdo(...)" attributes are read
   as data and removed before they could run, so the pages work under a policy without inline
   event handlers too. */
(function () {
  'use strict';

  const doc = document;
  const root = doc.documentElement;
  // Focusing the entry line on a touch screen would open the keyboard over the lists.
  const touchScreen = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  const FRAME_KEY = 'torvane.frame';
  const FRAME_NAME = 'ZOLMT_list';

  root.classList.add('js');

  /* ---- Tokens of the list pages ---- */

  // "value|_" is an example (the value is a whole entry line); "value|<PNAME>" a constant with
  // prefix; "value|NAME" a constant without one. The value itself never holds a bar.
  function splitToken(token) {
    const bar = token.indexOf('|');
    if (bar < 0) return { value: token, what: '' };
    return { value: token.slice(0, bar), what: token.slice(bar + 1) };
  }

  // The token of a radio button's onclick="sdo('...')": the program writes it as a script string
  // (backslash escapes) inside the attribute (entities, which the browser has already decoded),
  // so only the script string's escapes are undone here. Null for any other handler.
  const SDO_CALL = /^\s*sdo\('((?:[^'\\\n\r]|\\[^\n\r])*)'\)\s*;?\s*$/;
  const SCRIPT_ESCAPES = { n: '\n', r: '\r', t: '\t' };

  function tokenOfHandler(code) {
    const match = SDO_CALL.exec(code || '');
    if (!match) return null;
    return match[1].replace(/\\(.)/g, function (all, c) {
      return Object.prototype.hasOwnProperty.call(SCRIPT_ESCAPES, c) ? SCRIPT_ESCAPES[c] : c;
    });
  }

  /* ---- The entry line ---- */

  let calcTouched = false; // the visitor has placed the caret in the entry line himself

  function entryLine() {
    return doc.getElementById('CALC');
  }

  function flash(calc) {
    calc.classList.remove('flash');
    void calc.offsetWidth; // restart the animation
    calc.classList.add('flash');
  }

  // Replaces the entry line's selection, or inserts at its caret; at the end while the visitor
  // has not put the caret anywhere yet (the desktop list does the same with its selection).
  function insertIntoEntry(calc, text) {
    const value = calc.value;
    let from = value.length;
    let to = value.length;
    if (calcTouched && calc.selectionStart !== null) {
      from = calc.selectionStart;
      to = calc.selectionEnd;
    }
    calc.value = value.slice(0, from) + text + value.slice(to);
    const caret = from + text.length;
    calc.setSelectionRange(caret, caret);
    calcTouched = true;
  }

  function finishEntryChange(calc) {
    flash(calc);
    if (!touchScreen) calc.focus({ preventScroll: true });
    const box = calc.getBoundingClientRect();
    if (box.top < 0 || box.bottom > window.innerHeight) calc.scrollIntoView({ block: 'nearest' });
  }

  // Like the desktop after a calculation: the entry line is selected, ready to be overtyped. On a
  // touch screen only when it has the focus already (the keyboard is open then anyway).
  function selectEntryLine(calc) {
    calcTouched = false;
    if (touchScreen && doc.activeElement !== calc) return;
    calc.focus({ preventScroll: true });
    calc.select();
  }

  /* What a click in the lists does, chosen for a student:
     - an example replaces the whole entry line but is not calculated at once: the student reads
       it first and presses Calculate;
     - a constant goes in as its bracketed name, <NA> or <PNAME>, at the caret or in place of the
       selection, so that it reads like the formula on paper; with "Insert constants as values"
       ticked its value goes in, in parentheses, as the desktop's option does;
     - the entry line flashes and keeps the caret after the insertion, ready for the next pick;
       it takes the focus only where that does not open an on-screen keyboard. */
  function takeListEntry(token) {
    const calc = entryLine();
    if (!calc) return false;
    const entry = splitToken(String(token));
    if (entry.what === '_') {
      calc.value = entry.value;
      calc.setSelectionRange(entry.value.length, entry.value.length);
      calcTouched = true;
    } else {
      const byValue = doc.getElementById('byvalue');
      let text;
      if (byValue && byValue.checked) text = '(' + entry.value + ')';
      else if (entry.what === '') text = entry.value;
      else if (entry.what.charAt(0) === '<') text = entry.what;
      else text = '<' + entry.what + '>';
      insertIntoEntry(calc, text);
    }
    finishEntryChange(calc);
    return true;
  }
  window.torvaneTake = takeListEntry;

  /* ---- The calculator's state: what an answer page shows ---- */

  const NO_VALUE = 9.9e99; // the program's "no value", never shown nor sent back as X
  const MEMORY_NAME = /^M(\d+)$/;

  // x as the page should show it: empty for the program's "no value".
  function shownX(text) {
    return parseFloat(text) === NO_VALUE ? '' : text;
  }

  function fieldValue(form, name) {
    const field = form.elements.namedItem(name);
    return field && typeof field.value === 'string' ? field.value : '';
  }

  function textOf(element) {
    return element ? element.textContent.trim() : '';
  }

  // The memories of a calculator form, newest first: [{ number, value, formula, full }], full
  // being the hidden "V" field (full value, "|", shown text) when the answer has one.
  function memoriesOf(form) {
    const list = form.querySelector('.memlist');
    if (!list) return [];
    const memories = [];
    list.querySelectorAll('input').forEach(function (box) {
      const match = MEMORY_NAME.exec(box.name);
      if (!match) return;
      memories.push({
        number: Number(match[1]),
        value: box.value,
        formula: fieldValue(form, 'N' + match[1]),
        full: fieldValue(form, 'V' + match[1]),
      });
    });
    return memories;
  }

  // Everything the in-place answer takes from a calculator page (this one or an answer).
  function answerOf(page) {
    const form = page.getElementById('calculator');
    if (!form || !form.querySelector('.memlist') || !form.elements.namedItem('CALC')) return null;
    return {
      title: page.title,
      calc: fieldValue(form, 'CALC'),
      error: textOf(form.querySelector('.error')),
      x: shownX(fieldValue(form, 'x')),
      nsig: fieldValue(form, 'nsig'),
      fromInput: checked(form, 'sigin'),
      residual: textOf(form.querySelector('.residual')),
      count: Number(fieldValue(form, 'NM')) || 0,
      memories: memoriesOf(form),
      reaction: reactionOf(form),
    };
  }

  /* ---- What is sent: the form's fields, within what the server takes ---- */

  // The server refuses a longer request body (413).
  const BODY_LIMIT = 64 * 1024;

  function pairLength(name, value) {
    return new URLSearchParams([[name, value]]).toString().length + 1; // and its "&"
  }

  // The value the server would take for a memory: the full one while the shown text is unchanged.
  function valueToSend(memory) {
    const bar = memory.full.indexOf('|');
    if (bar >= 0 && memory.full.slice(bar + 1).trim() === memory.value.trim()) {
      return memory.full.slice(0, bar);
    }
    return memory.value;
  }

  // The memory numbers the entry line names (M12, m 3): they are sent whatever it costs.
  function namedMemories(calc) {
    const named = new Set();
    const pattern = /m\s*(\d+)/gi;
    let match;
    while ((match = pattern.exec(calc)) !== null) named.add(Number(match[1]));
    return named;
  }

  function pairsLength(pairs) {
    return pairs.reduce(function (sum, pair) {
      return sum + pairLength(pair[0], pair[1]);
    }, 0);
  }

  // A memory as the form has it: value, formula and full value.
  function wholeMemory(memory) {
    const pairs = [['M' + memory.number, memory.value], ['N' + memory.number, memory.formula]];
    if (memory.full !== '') pairs.push(['V' + memory.number, memory.full]);
    return pairs;
  }

  // A memory in fewer bytes: its value alone, in full, in the M field.
  function memoryValue(memory) {
    return [['M' + memory.number, valueToSend(memory)]];
  }

  /* The body of one calculation request. Memory numbers never change (M5 in the line must mean
     the M5 on the page), so NM stays the count and a memory that does not fit is left out rather
     than renumbered. While everything fits, the form's fields go as they are. Otherwise:
     - every memory's value, those the line names first, then the newest first, as long as they
       fit (a named one that does not fit means the calculation cannot be sent);
     - then, newest first, the formulas (and full values) as long as they fit;
     - a memory whose value did not fit is not sent (the server then holds 0 for it).
     The page keeps what was held back and puts it into the answer again (restoreHeldBack), so
     nothing is lost on the page; the answer says how much was held back. */
  function requestBody(form, limit, submitter) {
    const calc = fieldValue(form, 'CALC');
    const count = fieldValue(form, 'NM');
    const fixed = [['CALC', calc], ['x', shownX(fieldValue(form, 'x'))], ['nsig', fieldValue(form, 'nsig')],
      ['NM', count]];
    if (checked(form, 'sigin')) fixed.push(['sigin', '1']);
    fixed.push.apply(fixed, reactionPairs(form, submitter));
    const memories = memoriesOf(form);
    const sent = function (pairs, withoutFormula, left) {
      return { body: new URLSearchParams(pairs), count: Number(count) || 0, withoutFormula: withoutFormula, left: left };
    };
    const everything = memories.reduce(function (pairs, memory) {
      return pairs.concat(wholeMemory(memory));
    }, fixed);
    // A body of pairs joined by "&" is one byte shorter than the pairs with an "&" each.
    let budget = limit + 1 - pairsLength(fixed);
    if (pairsLength(everything) - pairsLength(fixed) <= budget) return sent(everything, [], []);

    const named = namedMemories(calc);
    const chosen = new Map(); // memory number: the pairs sent
    const byNeed = memories.filter(function (memory) {
      return named.has(memory.number);
    }).concat(memories.filter(function (memory) {
      return !named.has(memory.number);
    }));
    for (const memory of byNeed) {
      const value = memoryValue(memory);
      const length = pairsLength(value);
      if (length <= budget) {
        chosen.set(memory.number, value);
        budget -= length;
      } else if (named.has(memory.number)) {
        return null; // the line and the memories it names alone are too long
      }
    }
    for (const memory of memories) {
      if (!chosen.has(memory.number)) continue;
      const whole = wholeMemory(memory);
      const extra = pairsLength(whole) - pairsLength(chosen.get(memory.number));
      if (extra > budget) break;
      chosen.set(memory.number, whole);
      budget -= extra;
    }
    let pairs = fixed;
    const withoutFormula = [];
    const left = [];
    memories.forEach(function (memory) {
      const chosenPairs = chosen.get(memory.number);
      if (!chosenPairs) left.push(memory);
      else if (chosenPairs.length === 1) withoutFormula.push(memory);
      if (chosenPairs) pairs = pairs.concat(chosenPairs);
    });
    return sent(pairs, withoutFormula, left);
  }

  // Memories the request held back come back from the server empty (no formula, or 0): the page
  // puts its own in again, unless the numbering wrapped and they are new memories now.
  function restoreHeldBack(answer, sent) {
    const held = new Map();
    sent.withoutFormula.concat(sent.left).forEach(function (memory) {
      held.set(memory.number, memory);
    });
    if (held.size === 0 || answer.count < sent.count) return;
    answer.memories = answer.memories.map(function (memory) {
      const kept = held.get(memory.number);
      return kept && memory.number <= sent.count ? kept : memory;
    });
  }

  function ranges(numbers) {
    const sorted = numbers.slice().sort(function (a, b) {
      return a - b;
    });
    const parts = [];
    let i = 0;
    while (i < sorted.length) {
      let j = i;
      while (j + 1 < sorted.length && sorted[j + 1] === sorted[j] + 1) j++;
      parts.push(i === j ? 'M' + sorted[i] : 'M' + sorted[i] + '\u2013M' + sorted[j]);
      i = j + 1;
    }
    return parts.join(', ');
  }

  function heldBackNote(sent) {
    if (sent.withoutFormula.length === 0 && sent.left.length === 0) return '';
    const numbers = function (list) {
      return list.map(function (memory) {
        return memory.number;
      });
    };
    let note = 'Long session: a calculation may send at most 64 KB, so ';
    if (sent.withoutFormula.length > 0) {
      note += ranges(numbers(sent.withoutFormula)) + ' went to the calculator without their formulas';
    }
    if (sent.left.length > 0) {
      if (sent.withoutFormula.length > 0) note += ', and ';
      note += ranges(numbers(sent.left)) + ' not at all';
    }
    return note + '. This page keeps them all, and every memory the calculation names was sent.';
  }

  /* ---- Showing an answer ---- */

  const calculator = {
    form: null,
    busy: null, // the request in flight
    typedIn: null, // the reaction's field the student was in when he balanced
  };

  // The newest memory is the result only when this answer made it and nothing failed.
  function resultOf(answer, sentCount) {
    if (answer.error !== '' || answer.memories.length === 0) return null;
    if (sentCount !== null && answer.count === sentCount) return null;
    return answer.memories[0];
  }

  function element(tag, className, text) {
    const node = doc.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // The memory lines as the program writes them (name, value box, formula box), the name a
  // button: a click inserts (M3) like a click on the desktop's memories list, a double click puts
  // the memory's formula into the entry line. The full values go into hidden fields.
  function showMemories(form, memories, result) {
    const list = form.querySelector('.memlist');
    list.replaceChildren();
    let fullBox = form.querySelector('.fullvalues');
    if (!fullBox) {
      fullBox = element('div', 'fullvalues');
      list.after(fullBox);
    }
    fullBox.replaceChildren();
    memories.forEach(function (memory) {
      const name = 'M' + memory.number;
      const fresh = result !== null && memory === result;
      const button = element('button', 'memref', name);
      button.type = 'button';
      button.title = 'Use ' + name + ' in the calculation';
      button.dataset.memory = name;
      const value = element('input', 'memvalue');
      value.type = 'text';
      value.name = name;
      value.value = memory.value;
      value.setAttribute('aria-label', 'value of ' + name);
      const formula = element('input', 'memformula');
      formula.type = 'text';
      formula.name = 'N' + memory.number;
      formula.value = memory.formula;
      formula.setAttribute('aria-label', 'formula of ' + name);
      [button, value, formula].forEach(function (node) {
        if (fresh) node.classList.add('fresh');
        list.appendChild(node);
      });
      if (memory.full !== '') {
        const full = element('input');
        full.type = 'hidden';
        full.name = 'V' + memory.number;
        full.value = memory.full;
        fullBox.appendChild(full);
      }
    });
    fitMemoryValues(list);
  }

  // A value longer than its box (all digits on a narrow phone) gets a row of its own.
  function fitMemoryValues(list) {
    const boxes = Array.from(list.querySelectorAll('input.memvalue'));
    // All measured in one layout, before any is changed.
    boxes.forEach(function (box) {
      box.classList.remove('wide');
    });
    boxes.filter(function (box) {
      return box.scrollWidth > box.clientWidth + 1;
    }).forEach(function (box) {
      box.classList.add('wide');
    });
  }

  // A live region reads out a change of its text: the same text as before gets an invisible
  // blank at its end, so that it is read out again.
  function setLiveText(region, text) {
    if (!region) return;
    region.textContent = text !== '' && region.textContent === text ? text + '\u00A0' : text;
  }

  function showResult(form, result) {
    let box = form.querySelector('.result');
    if (!box) {
      box = element('div', 'result');
      const heading = form.querySelector('.results h2') || form.querySelector('.memlist');
      heading.before(box);
    }
    box.replaceChildren();
    if (!result) return;
    const name = element('span', 'result-name', 'M' + result.number + ' =');
    const value = element('output', 'result-value', result.value);
    value.style.setProperty('--chars', String(Math.max(result.value.length, 1)));
    const formula = element('span', 'result-formula', result.formula);
    box.append(name, ' ', value, ' ', formula);
  }

  function showNote(form, text) {
    let note = form.querySelector('.notice');
    if (!note) {
      const list = form.querySelector('.memlist');
      note = element('p', 'notice');
      note.setAttribute('role', 'status');
      list.before(note);
    }
    note.textContent = text;
  }

  function setField(form, name, value) {
    const field = form.elements.namedItem(name);
    if (field) field.value = value;
  }

  // A check box's state; false where the page has none (an older template).
  function checked(form, name) {
    const box = form.elements.namedItem(name);
    return Boolean(box && box.checked);
  }

  function setChecked(form, name, on) {
    const box = form.elements.namedItem(name);
    if (box) box.checked = on;
  }

  // The error paragraph is an alert: every failure is read out, the same one again too.
  function showError(form, text) {
    setLiveText(form.querySelector('.error'), text);
  }

  // Puts a state (an answer with its result and note) into the page.
  function showState(state) {
    const form = calculator.form;
    const answer = state.answer;
    const result = state.resultIndex === null ? null : answer.memories[state.resultIndex];
    if (answer.title) doc.title = answer.title;
    setField(form, 'CALC', answer.calc);
    setField(form, 'x', answer.x);
    setField(form, 'nsig', answer.nsig);
    setChecked(form, 'sigin', answer.fromInput);
    setField(form, 'NM', String(answer.count));
    showError(form, answer.error);
    const residual = form.querySelector('.residual');
    if (residual) residual.textContent = answer.residual;
    showMemories(form, answer.memories, result || null);
    showResult(form, result);
    showNote(form, state.note || '');
    showReaction(form, answer.reaction);
    return result;
  }

  function announce(form, state, submitter) {
    const result = state.resultIndex === null ? null : state.answer.memories[state.resultIndex];
    const parts = [result ? 'M' + result.number + ' = ' + result.value : ''];
    if (isReactionButton(submitter)) parts.push(reactionSummary(form));
    setLiveText(form.querySelector('.live'), parts.filter(Boolean).join('. '));
  }

  function stateOf(answer, sentCount, note) {
    const result = resultOf(answer, sentCount);
    return {
      torvane: 1,
      answer: answer,
      resultIndex: result ? answer.memories.indexOf(result) : null,
      note: note,
    };
  }

  // The history entry of an answer: Back shows the one before, Reload shows this one again
  // without sending anything (an answer page's URL would send the form once more).
  function rememberState(state, push) {
    const url = location.pathname === '/calc' ? '/' : location.pathname + location.search;
    try {
      if (push) history.pushState(state, '', url);
      else history.replaceState(state, '', url);
    } catch (e) {
      // a state too large for this browser's history: the page shows it all the same
    }
  }

  /* ---- The reaction: balanced with its table, answered in place like a calculation ---- */

  const AMOUNT_PREFIX = 'AMOUNT:';

  // What the answer shows of the reaction: the field's text and the answer's own markup (the
  // server's, every text in it escaped), which is put into the page as it came.
  function reactionOf(form) {
    const box = form.querySelector('.reaction-answer');
    if (!box || !form.elements.namedItem('REACTION')) return null;
    return { text: fieldValue(form, 'REACTION'), html: box.innerHTML };
  }

  function isReactionButton(button) {
    return Boolean(button) && (button.name === 'BALANCE' || button.name === 'KEEP');
  }

  // The reaction's fields, and the button that sent the form when it is one of the reaction's.
  function reactionPairs(form, submitter) {
    if (!form.elements.namedItem('REACTION')) return [];
    const pairs = [['REACTION', fieldValue(form, 'REACTION')]];
    form.querySelectorAll('.reaction-answer input.amount').forEach(function (box) {
      if (box.name.indexOf(AMOUNT_PREFIX) === 0) pairs.push([box.name, box.value]);
    });
    if (isReactionButton(submitter)) pairs.push([submitter.name, submitter.value]);
    return pairs;
  }

  function showReaction(form, reaction) {
    const box = form.querySelector('.reaction-answer');
    if (!box || !reaction) return;
    setField(form, 'REACTION', reaction.text);
    const parsed = new DOMParser().parseFromString('<!DOCTYPE html><body>' + reaction.html, 'text/html');
    box.replaceChildren.apply(box, Array.from(parsed.body.childNodes, function (node) {
      return doc.importNode(node, true);
    }));
  }

  // What is read out after Balance or To memories: what became memories, or what is wrong, or
  // the balanced reaction.
  function reactionSummary(form) {
    const box = form.querySelector('.reaction-answer');
    if (!box) return '';
    return [textOf(box.querySelector('.kept')) || textOf(box.querySelector('.reaction-error')) ||
      textOf(box.querySelector('.balanced')), textOf(box.querySelector('.rlimit'))].filter(Boolean).join('. ');
  }

  // After Balance the student goes on where he typed: from the reaction to the first amount
  // (as the window's table takes the focus), from an amount to the same one (a new box now).
  // After Calculate and To memories the entry line is ready for X and M n.
  function focusAfterAnswer(form, submitter) {
    if (!submitter || submitter.name !== 'BALANCE') {
      selectEntryLine(entryLine());
      return;
    }
    const last = calculator.typedIn;
    if (touchScreen && !(doc.activeElement instanceof HTMLInputElement)) return; // no keyboard to open
    let field = last && last !== 'REACTION' ? form.elements.namedItem(last) : null;
    if (!(field instanceof HTMLInputElement)) {
      field = form.querySelector('.reaction-answer input.amount') || form.elements.namedItem('REACTION');
    }
    if (!field) return;
    field.focus({ preventScroll: true });
    field.setSelectionRange(field.value.length, field.value.length);
  }

  async function copyText(text, fallback) {
    try {
      await navigator.clipboard.writeText(text);
      return true;
    } catch (e) {
      // no clipboard for this page (an address that is no secure context): the old way, on the
      // text shown
      const shown = fallback.closest('details');
      if (shown) shown.open = true;
      fallback.select();
      return doc.execCommand('copy');
    }
  }

  function setUpReaction(form) {
    const balance = form.querySelector('button[name="BALANCE"]');
    if (!balance) return;
    // Enter in the reaction or in an amount balances; the form's first button would calculate.
    form.addEventListener('keydown', function (event) {
      const field = event.target;
      if (event.key !== 'Enter' || event.isComposing || !(field instanceof HTMLInputElement)) return;
      if (field.name !== 'REACTION' && field.name.indexOf(AMOUNT_PREFIX) !== 0) return;
      event.preventDefault();
      form.requestSubmit(balance);
    });
    form.addEventListener('focusin', function (event) {
      const field = event.target;
      if (field.name === 'REACTION' || (field.name || '').indexOf(AMOUNT_PREFIX) === 0) calculator.typedIn = field.name;
    });
    form.addEventListener('click', function (event) {
      const copy = event.target.closest('.copy-table');
      if (!copy) return;
      const tsv = form.querySelector('.reaction-answer textarea.rtsv');
      if (!tsv || tsv.value === '') return;
      copyText(tsv.value, tsv).then(function (copied) {
        copy.textContent = copied ? 'Copied' : 'Copy table';
        setLiveText(form.querySelector('.live'), copied ? 'The table is in the clipboard.'
          : 'The browser did not let the page copy: the table is selected below, copy it with Ctrl+C.');
        if (!copied) tsv.select();
      });
    });
  }

  /* ---- Sending a calculation ---- */

  function refusalText(status, type, text) {
    let message = text;
    if (/html/i.test(type)) {
      const page = new DOMParser().parseFromString(text, 'text/html');
      const main = page.querySelector('main, h1, p') || page.body;
      message = textOf(main) || textOf(page.querySelector('title'));
    }
    message = message.trim().replace(/\s+/g, ' ').slice(0, 300);
    return 'The calculator did not answer (' + status + (message ? ': ' + message : '') + ').';
  }

  async function post(form, limit, signal, submitter) {
    const sent = requestBody(form, limit, submitter);
    if (sent === null) {
      return { failure: 'This calculation is too long to send: a calculation may send at most 64 KB.' };
    }
    const response = await fetch(form.action, {
      method: 'POST',
      body: sent.body,
      credentials: 'same-origin',
      cache: 'no-store',
      signal: signal,
    });
    const text = await response.text();
    return { sent: sent, response: response, text: text };
  }

  function showFailure(form, text) {
    showError(form, text);
    setLiveText(form.querySelector('.live'), '');
  }

  // submitter: the button that sent the form (Calculate, Balance or a To memories), if any.
  async function calculate(form, submitter) {
    // The newest calculation wins: one still waiting is given up.
    if (calculator.busy) calculator.busy.abort();
    const controller = new AbortController();
    calculator.busy = controller;
    form.setAttribute('aria-busy', 'true');
    try {
      let limit = BODY_LIMIT;
      let reply = await post(form, limit, controller.signal, submitter);
      // A server that takes less than expected: send less, a few times at most.
      for (let tries = 0; reply.response && reply.response.status === 413 && tries < 3; tries++) {
        limit = Math.floor(limit / 2);
        reply = await post(form, limit, controller.signal, submitter);
      }
      if (reply.failure) {
        showFailure(form, reply.failure);
        return;
      }
      const response = reply.response;
      if (!response.ok) {
        showFailure(form, refusalText(response.status, response.headers.get('Content-Type') || '', reply.text));
        return;
      }
      const answer = answerOf(new DOMParser().parseFromString(reply.text, 'text/html'));
      if (answer === null) {
        // Not a calculator page (another template): shown the way the browser would.
        calculator.form = null;
        if (submitter) form.requestSubmit(submitter);
        else form.submit();
        return;
      }
      restoreHeldBack(answer, reply.sent);
      const state = stateOf(answer, reply.sent.count, heldBackNote(reply.sent));
      showState(state);
      rememberState(state, true);
      announce(form, state, submitter);
      focusAfterAnswer(form, submitter);
    } catch (error) {
      if (controller.signal.aborted) return;
      showFailure(form, 'The calculator could not be reached. Check the connection and press Calculate again.');
    } finally {
      if (calculator.busy === controller) {
        calculator.busy = null;
        form.setAttribute('aria-busy', 'false');
      }
    }
  }

  function setUpAnswersInPlace(form) {
    const initial = answerOf(doc);
    if (initial === null || typeof fetch !== 'function' || !window.DOMParser) return;
    calculator.form = form;
    let live = form.querySelector('.live');
    if (!live) {
      // Read out each result; the big result box itself stays quiet, so nothing is read twice.
      live = element('p', 'live visually-hidden');
      live.setAttribute('aria-live', 'polite');
      form.appendChild(live);
    }
    form.setAttribute('aria-busy', 'false');
    const saved = history.state && history.state.torvane === 1 ? history.state : null;
    if (saved) {
      showState(saved); // Reload, or a return to this page: the answer it showed
    } else {
      // A page loaded from the server: its newest memory is the result unless it failed.
      const state = stateOf(initial, null, '');
      showState(state);
      rememberState(state, false);
    }
    form.addEventListener('submit', function (event) {
      if (calculator.form !== form) return;
      event.preventDefault();
      calculate(form, event.submitter);
    });
    setUpReaction(form);
    window.addEventListener('popstate', function (event) {
      if (event.state && event.state.torvane === 1) showState(event.state);
    });
    let pending = false;
    window.addEventListener('resize', function () {
      if (pending) return;
      pending = true;
      requestAnimationFrame(function () {
        pending = false;
        fitMemoryValues(form.querySelector('.memlist'));
      });
    });
  }

  // Memory names: a click inserts (M3), a double click puts the formula into the entry line.
  function setUpMemoryButtons(calc, form) {
    const list = form.querySelector('.memlist');
    if (!list) return;
    list.addEventListener('click', function (event) {
      const button = event.target.closest('.memref');
      if (!button) return;
      insertIntoEntry(calc, '(' + button.dataset.memory + ')');
      finishEntryChange(calc);
    });
    list.addEventListener('dblclick', function (event) {
      const button = event.target.closest('.memref');
      if (!button) return;
      const formula = form.elements.namedItem('N' + button.dataset.memory.slice(1));
      if (!formula) return;
      calc.value = formula.value;
      calc.select();
      calcTouched = true;
      finishEntryChange(calc);
    });
  }

  /* ---- The frame of reference lists ---- */

  function listFrame() {
    return doc.querySelector('iframe[name="' + FRAME_NAME + '"]');
  }

  // Scrolls the frame's own page to the anchor; scrolling the anchor into view would scroll
  // this page too, and the banner would go.
  function scrollFrameTo(frameWindow, hash) {
    try {
      const name = decodeURIComponent(hash.replace(/^#/, ''));
      const framed = frameWindow.document;
      const anchor = name && (framed.getElementsByName(name)[0] || framed.getElementById(name));
      let top = 0;
      if (anchor) {
        const bar = framed.querySelector('.jumpbar');
        top = anchor.getBoundingClientRect().top + frameWindow.scrollY - (bar ? bar.offsetHeight : 0) - 6;
      }
      frameWindow.scrollTo(0, Math.max(0, top));
    } catch (e) {
      // a page from elsewhere in the frame: it stays as it is
    }
  }

  // A page for the frame replaces the one shown (Back is for the answers) and opens at its
  // subcategory without moving this page.
  function showInFrame(frame, url) {
    const target = new URL(url, location.href);
    let current = null;
    try {
      current = frame.contentWindow.location.pathname;
    } catch (e) {
      current = null;
    }
    if (current === target.pathname) {
      scrollFrameTo(frame.contentWindow, target.hash);
      return;
    }
    frame.addEventListener('load', function () {
      scrollFrameTo(frame.contentWindow, target.hash);
    }, { once: true });
    frame.contentWindow.location.replace(target.pathname + target.search);
  }

  function setUpFrameLinks() {
    const frame = listFrame();
    if (!frame) return;
    doc.addEventListener('click', function (event) {
      const link = event.target.closest('a[target="' + FRAME_NAME + '"]');
      if (!link || event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) {
        return;
      }
      if (new URL(link.href).origin !== location.origin) return;
      event.preventDefault();
      showInFrame(frame, link.href);
      // On a phone the frame lies below the form: it comes into view, or nothing would seem to
      // happen.
      const box = frame.getBoundingClientRect();
      if (box.top > window.innerHeight * 0.6 || box.bottom < 0) {
        frame.scrollIntoView({ behavior: 'smooth', block: 'start' });
      }
    });
    // After a page load the frame goes back to the list and place last shown.
    const saved = savedFramePlace();
    if (saved && typeof saved.path === 'string' && /^\/(torvane[cem]\.htm|web\/help\.htm)$/.test(saved.path)) {
      const shown = new URL(frame.getAttribute('src') || '/', location.href).pathname;
      if (saved.path !== shown) frame.contentWindow.location.replace(saved.path);
    }
  }

  function setUpCalculator() {
    const calc = entryLine();
    if (!calc) return;
    ['pointerdown', 'keydown', 'input'].forEach(function (kind) {
      calc.addEventListener(kind, function () {
        calcTouched = true;
      });
    });
    const clear = doc.querySelector('.clear');
    if (clear) {
      clear.addEventListener('click', function () {
        calc.value = '';
        calcTouched = true;
        calc.focus();
      });
    }
    setUpFrameLinks();
    const form = calc.form;
    if (form && form.id === 'calculator') {
      setUpMemoryButtons(calc, form);
      setUpAnswersInPlace(form);
    }
    if (!touchScreen) {
      calc.focus();
      calc.select();
    }
  }

  /* ---- The list pages' radio buttons, inside the frame ---- */

  function deliver(token) {
    try {
      if (window.parent !== window && typeof window.parent.torvaneTake === 'function' &&
          window.parent.torvaneTake(token)) {
        return;
      }
    } catch (e) {
      // a parent from elsewhere: nothing to fill
    }
    takeListEntry(token);
  }

  // Pages that still call it (their handlers allowed to run) hand the entry over the same way.
  window.sdo = deliver;

  let arrowKeyDown = false; // arrow keys move through a radio group and click as they go

  function setUpEntryRadios() {
    // On the lists the arrow keys only move; Enter or Space picks the entry (and never submits
    // the page's own form).
    doc.addEventListener('keydown', function (event) {
      const radio = event.target;
      if (radio.type !== 'radio' || radio.dataset.token === undefined) return;
      if (/^Arrow/.test(event.key)) {
        arrowKeyDown = true;
        setTimeout(function () {
          arrowKeyDown = false;
        }, 0);
      } else if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        radio.checked = true;
        deliver(radio.dataset.token);
      }
    }, true);
    doc.addEventListener('keyup', function (event) {
      if (event.key === ' ' && event.target.type === 'radio') event.preventDefault();
    }, true);
    doc.addEventListener('click', function (event) {
      const radio = event.target;
      if (radio.type !== 'radio' || radio.dataset.token === undefined || arrowKeyDown) return;
      deliver(radio.dataset.token);
    });
  }

  /* ---- The list pages (torvanec.htm, torvanee.htm, torvanem.htm) ---- */

  function describeEntry(token, labelText) {
    const entry = splitToken(token);
    let name = labelText;
    let description = '';
    const open = labelText.indexOf(' (');
    if (open > 0 && labelText.charAt(labelText.length - 1) === ')') {
      name = labelText.slice(0, open);
      description = labelText.slice(open + 2, -1);
    }
    const parts = [element('span', 'entries-name', name)];
    if (entry.value !== '') parts.push(element('span', 'entries-value', entry.value));
    if (description !== '') parts.push(element('span', 'entries-desc', description));
    return parts;
  }

  // Each radio button's handler becomes its token (a page may also carry the token as data-token
  // already), and the button with the text after it one label: the whole line is a target to tap.
  function labelEntries() {
    doc.querySelectorAll('input[type="radio"][onclick], input[type="radio"][data-token]').forEach(function (radio) {
      const token = radio.hasAttribute('onclick') ? tokenOfHandler(radio.getAttribute('onclick'))
        : radio.dataset.token;
      if (token === null) return;
      radio.removeAttribute('onclick');
      radio.dataset.token = token;
      const label = element('label', 'entries-item');
      let text = '';
      let node = radio.nextSibling;
      while (node && !(node.nodeType === Node.ELEMENT_NODE && node.matches('input, a[name]'))) {
        const next = node.nextSibling;
        text += node.textContent;
        node.remove();
        node = next;
      }
      radio.replaceWith(label);
      const info = element('span');
      describeEntry(token, text.trim()).forEach(function (part) {
        info.appendChild(part);
      });
      label.appendChild(radio);
      label.appendChild(info);
    });
  }

  function addJumpBar(headings) {
    const bar = element('nav', 'jumpbar');
    bar.setAttribute('aria-label', 'Subcategories');
    headings.forEach(function (heading) {
      const anchor = heading.closest('a[name]');
      if (!anchor) return;
      const link = element('a', '', heading.textContent);
      link.href = '#' + encodeURIComponent(anchor.name);
      bar.appendChild(link);
    });
    // Only this page scrolls to the subcategory, not the calculator around the frame.
    bar.addEventListener('click', function (event) {
      const link = event.target.closest('a');
      if (!link) return;
      event.preventDefault();
      scrollFrameTo(window, link.hash);
      history.replaceState(history.state, '', link.hash);
      rememberFramePlace();
    });
    doc.body.insertBefore(bar, doc.body.firstChild);
  }

  function addNote(parts) {
    const note = element('p', 'listnote');
    parts.forEach(function (part) {
      if (typeof part === 'string') {
        note.append(part);
      } else {
        const link = element('a', '', part.text);
        link.href = part.href;
        if (part.target) link.target = part.target;
        note.append(link);
      }
    });
    const form = doc.forms.FORM || doc.body;
    form.appendChild(note);
  }

  function rememberFramePlace() {
    if (window.parent === window) return;
    try {
      sessionStorage.setItem(FRAME_KEY, JSON.stringify({ path: location.pathname, y: window.scrollY }));
    } catch (e) {
      // no storage: the frame starts at its default list next time
    }
  }

  function savedFramePlace() {
    try {
      return JSON.parse(sessionStorage.getItem(FRAME_KEY) || 'null');
    } catch (e) {
      return null;
    }
  }

  function followFramePlace() {
    if (window.parent === window) return;
    const saved = savedFramePlace();
    if (saved && saved.path === location.pathname && saved.y > 0 && !location.hash) {
      const returnThere = function () {
        window.scrollTo(0, saved.y);
      };
      returnThere();
      window.addEventListener('load', returnThere, { once: true });
    }
    let pending = false;
    window.addEventListener('scroll', function () {
      if (pending) return;
      pending = true;
      setTimeout(function () {
        pending = false;
        rememberFramePlace();
      }, 200);
    }, { passive: true });
    rememberFramePlace();
  }

  function setUpListPage() {
    const form = doc.forms.FORM;
    if (form) {
      form.addEventListener('submit', function (event) {
        event.preventDefault();
      });
    }
    labelEntries();
    setUpEntryRadios();
    const headings = Array.from(doc.querySelectorAll('a[name] > h4'));
    if (headings.length > 1) addJumpBar(headings);
    if (headings.length === 0) {
      addNote(['Nothing here yet. ', { text: 'Contribute values', href: '/web/contribute.htm', target: '_top' }, '.']);
    }
    if (window.parent === window) {
      addNote(['Pick entries from the ', { text: 'calculator', href: '/' },
        ' page, where this list sits beside the entry line.']);
    }
    followFramePlace();
  }

  /* ---- Help page: examples put into the entry line ---- */

  function setUpHelpPage() {
    doc.addEventListener('click', function (event) {
      const example = event.target.closest('.try');
      if (example) deliver(example.textContent + '|_');
    });
    doc.querySelectorAll('.try').forEach(function (example) {
      example.tabIndex = 0;
      example.setAttribute('role', 'button');
      example.title = 'Put into the entry line';
    });
    doc.addEventListener('keydown', function (event) {
      if (event.key === 'Enter' && event.target.classList && event.target.classList.contains('try')) {
        deliver(event.target.textContent + '|_');
      }
    });
    followFramePlace();
  }

  /* ---- Contribution form and its answer ---- */

  function setUpContributionForm() {
    const show = doc.getElementById('show-pass');
    const pass = doc.getElementById('pass');
    if (show && pass) {
      show.addEventListener('change', function () {
        pass.type = show.checked ? 'text' : 'password';
      });
    }
  }

  // The program puts its texts into the answer unescaped, so "<MT...>" or "<MTCU> is a reserved
  // definition" would be read as unknown tags and vanish; they are turned back into text.
  function restoreBracketedNames(container) {
    container.querySelectorAll('*').forEach(function (node) {
      if (!(node instanceof HTMLUnknownElement)) return;
      const text = doc.createTextNode('<' + node.tagName + '>');
      node.before(text);
      while (node.firstChild) node.before(node.firstChild);
      node.remove();
    });
  }

  function setUpContributionAnswer() {
    const status = doc.getElementById('status');
    const report = doc.querySelector('.report');
    if (report) restoreBracketedNames(report);
    if (status) {
      restoreBracketedNames(status);
      const text = status.textContent.trim();
      if (text !== '') status.classList.add(text === 'SUCCESS!' ? 'ok' : 'failed');
    }
    // Going back keeps what the visitor typed in the form (but a password field).
    const back = doc.querySelector('a[href="/web/contribute.htm"].back');
    if (back && /\/web\/contribute\.htm$/.test(doc.referrer)) {
      back.addEventListener('click', function (event) {
        event.preventDefault();
        history.back();
      });
    }
  }

  function start() {
    if (doc.getElementsByName('SDO').length > 0) setUpListPage();
    else if (doc.body.classList.contains('helppage')) setUpHelpPage();
    else if (doc.getElementById('contribute')) setUpContributionForm();
    else if (doc.body.classList.contains('contribution-answer')) setUpContributionAnswer();
    setUpCalculator();
  }

  if (doc.readyState === 'loading') doc.addEventListener('DOMContentLoaded', start);
  else start();
})();

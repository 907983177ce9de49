/* Torvane web pages: the one script of the calculator, of the reference lists shown in its frame
   ZOLMT_list, of the help page and of the contribution pages. Every page works without it; the
   script only adds conveniences. No inline script anywhere, so a strict Content-Security-Policy
   holds; the generated list pages call sdo() from their onclick attributes. */
(function () {
  'use strict';

  const doc = document;
  const root = doc.documentElement;
  // Focusing the entry line on a touch screen would open the keyboard over the lists.
  const touchScreen = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  const FRAME_KEY = 'torvane.frame';

  root.classList.add('js');

  /* ---- Tokens of the list pages ---- */

  // The program escapes the token as &amp &quote &lt &gt, without semicolons; in an attribute a
  // browser leaves such a reference undecoded when a letter or digit follows it. Undo the rest.
  function decodeToken(text) {
    return text
      .replace(/&quote?;?/g, '"')
      .replace(/&lt;?/g, '<')
      .replace(/&gt;?/g, '>')
      .replace(/&amp;?/g, '&');
  }

  // "value|_" is an example (the value is a whole entry line); "value|<PNAME>" a constant with
  // prefix; "value|NAME" a constant without one. The value itself never holds a bar.
  function splitToken(token) {
    const bar = token.indexOf('|');
    if (bar < 0) return { value: token, what: '' };
    return { value: token.slice(0, bar), what: token.slice(bar + 1) };
  }

  // The token as written in a radio button's onclick="sdo('...')", read without running it, so
  // that a value holding a quote or a backslash still arrives unchanged.
  function tokenOfRadio(radio) {
    const code = radio.getAttribute('onclick') || '';
    const start = code.indexOf("sdo('");
    const end = code.lastIndexOf("')");
    if (start < 0 || end < start + 5) return null;
    return code.slice(start + 5, end);
  }

  /* ---- The page that holds the calculation form ---- */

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

  /* What a click in the lists does, chosen for a student:
     - an example replaces the whole entry line but is not calculated at once: the student reads
       it first and presses Calculate (sending it would also reload the page and the lists);
     - a constant goes in as its bracketed name, <NA> or <PNAME>, at the caret or in place of the
       selection, so that it reads like the formula on paper; with "Insert constants as values"
       ticked its value goes in, in parentheses, as the desktop's option does;
     - the entry line flashes and keeps the caret after the insertion, ready for the next pick;
       it takes the focus only where that does not open an on-screen keyboard. */
  function takeListEntry(token) {
    const calc = entryLine();
    if (!calc) return false;
    const entry = splitToken(decodeToken(String(token)));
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

  // The program sends memory lines as plain text "M3: " before two inputs; the name becomes a
  // button: a click inserts (M3) like a click on the desktop's memories list, a double click
  // puts the memory's formula into the entry line.
  function setUpMemories(calc) {
    const list = doc.querySelector('.memlist');
    if (!list) return;
    Array.from(list.childNodes).forEach(function (node) {
      if (node.nodeType !== Node.TEXT_NODE) return;
      const match = /M(\d+):/.exec(node.nodeValue);
      if (!match) return;
      const name = 'M' + match[1];
      const button = doc.createElement('button');
      button.type = 'button';
      button.className = 'memref';
      button.textContent = name;
      button.title = 'Use ' + name + ' in the calculation';
      button.dataset.memory = name;
      node.replaceWith(button);
      const valueBox = list.querySelector('input[name="' + name + '"]');
      const formulaBox = list.querySelector('input[name="N' + match[1] + '"]');
      if (valueBox) valueBox.setAttribute('aria-label', 'value of ' + name);
      if (formulaBox) formulaBox.setAttribute('aria-label', 'formula of ' + name);
    });
    list.addEventListener('click', function (event) {
      const button = event.target.closest('.memref');
      if (!button) return;
      insertIntoEntry(calc, '(' + button.dataset.memory + ')');
      finishEntryChange(calc);
    });
    list.addEventListener('dblclick', function (event) {
      const button = event.target.closest('.memref');
      if (!button) return;
      const formulaBox = list.querySelector('input[name="N' + button.dataset.memory.slice(1) + '"]');
      if (!formulaBox) return;
      calc.value = formulaBox.value;
      calc.select();
      calcTouched = true;
      finishEntryChange(calc);
    });
  }

  // After each answer the page is new; the frame goes back to the list and place last shown.
  function restoreFrame() {
    const frame = doc.querySelector('iframe[name="ZOLMT_list"]');
    if (!frame) return;
    const saved = savedFramePlace();
    if (saved && typeof saved.url === 'string' && /^\/(torvane[cem]\.htm|web\/help\.htm)(#.*)?$/.test(saved.url) &&
        saved.url !== frame.getAttribute('src')) {
      frame.src = saved.url;
    }
  }

  // On a phone the frame lies below the form: a link that fills it (Help in the banner) scrolls
  // it into view, or nothing would seem to happen.
  function bringFrameIntoView() {
    const frame = doc.querySelector('iframe[name="ZOLMT_list"]');
    if (!frame) return;
    doc.addEventListener('click', function (event) {
      if (!event.target.closest('a[target="ZOLMT_list"]')) return;
      const box = frame.getBoundingClientRect();
      if (box.top > window.innerHeight * 0.6 || box.bottom < 0) {
        frame.scrollIntoView({ behavior: 'smooth', block: 'start' });
      }
    });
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
    setUpMemories(calc);
    restoreFrame();
    bringFrameIntoView();
    // Like the desktop after a calculation: the entry line is selected, ready to be overtyped.
    if (!touchScreen) {
      calc.focus();
      calc.select();
    }
  }

  /* ---- sdo: called by the list pages' radio buttons, inside the frame ---- */

  let currentClick = null; // the radio click being dispatched, read from its attribute
  let arrowKeyDown = false; // arrow keys move through a radio group and click as they go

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

  // Hands the chosen entry to the calculation form of the page holding the frame (or of this
  // page); without such a form it does nothing.
  window.sdo = function (token) {
    const click = currentClick;
    if (click) {
      click.handled = true;
      if (click.moving) return;
      if (click.token !== null) token = click.token;
    }
    deliver(token);
  };

  // On the lists the arrow keys only move; Enter or Space picks the entry (and never submits the
  // page's own form).
  doc.addEventListener('keydown', function (event) {
    const radio = event.target;
    if (radio.type !== 'radio' || !radio.hasAttribute('onclick')) return;
    if (/^Arrow/.test(event.key)) {
      arrowKeyDown = true;
      setTimeout(function () {
        arrowKeyDown = false;
      }, 0);
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      radio.checked = true;
      const token = tokenOfRadio(radio);
      if (token !== null) deliver(token);
    }
  }, true);

  doc.addEventListener('keyup', function (event) {
    if (event.key === ' ' && event.target.type === 'radio') event.preventDefault();
  }, true);

  doc.addEventListener('click', function (event) {
    const target = event.target;
    currentClick = null;
    if (target && target.type === 'radio' && target.hasAttribute('onclick')) {
      currentClick = { token: tokenOfRadio(target), handled: false, moving: arrowKeyDown };
    }
  }, true);

  // A handler that failed to run (a value with a quote breaks its script) is made good here.
  doc.addEventListener('click', function () {
    const click = currentClick;
    currentClick = null;
    if (click && !click.handled && !click.moving && click.token !== null) deliver(click.token);
  });

  /* ---- The list pages (torvanec.htm, torvanee.htm, torvanem.htm) ---- */

  function describeEntry(radio, labelText) {
    const token = tokenOfRadio(radio);
    const entry = splitToken(decodeToken(token || ''));
    let name = labelText;
    let description = '';
    const open = labelText.indexOf(' (');
    if (open > 0 && labelText.charAt(labelText.length - 1) === ')') {
      name = labelText.slice(0, open);
      description = labelText.slice(open + 2, -1);
    }
    const parts = [];
    const nameSpan = doc.createElement('span');
    nameSpan.className = 'entries-name';
    nameSpan.textContent = name;
    parts.push(nameSpan);
    if (entry.value !== '') {
      const valueSpan = doc.createElement('span');
      valueSpan.className = 'entries-value';
      valueSpan.textContent = entry.value;
      parts.push(valueSpan);
    }
    if (description !== '') {
      const descSpan = doc.createElement('span');
      descSpan.className = 'entries-desc';
      descSpan.textContent = description;
      parts.push(descSpan);
    }
    return parts;
  }

  // Each radio button and the text after it become one label: the whole line is a target to tap.
  function labelEntries() {
    doc.querySelectorAll('input[type="radio"][onclick]').forEach(function (radio) {
      const label = doc.createElement('label');
      label.className = 'entries-item';
      let text = '';
      let node = radio.nextSibling;
      while (node && !(node.nodeType === Node.ELEMENT_NODE && node.matches('input, a[name]'))) {
        const next = node.nextSibling;
        text += node.textContent;
        node.remove();
        node = next;
      }
      radio.replaceWith(label);
      const info = doc.createElement('span');
      describeEntry(radio, text.trim()).forEach(function (part) {
        info.appendChild(part);
      });
      label.appendChild(radio);
      label.appendChild(info);
    });
  }

  function addJumpBar(headings) {
    const bar = doc.createElement('nav');
    bar.className = 'jumpbar';
    bar.setAttribute('aria-label', 'Subcategories');
    headings.forEach(function (heading) {
      const anchor = heading.closest('a[name]');
      if (!anchor) return;
      const link = doc.createElement('a');
      link.href = '#' + encodeURIComponent(anchor.name);
      link.textContent = heading.textContent;
      bar.appendChild(link);
    });
    doc.body.insertBefore(bar, doc.body.firstChild);
  }

  function addNote(html) {
    const note = doc.createElement('p');
    note.className = 'listnote';
    note.innerHTML = html;
    const form = doc.forms.FORM || doc.body;
    form.appendChild(note);
  }

  function rememberFramePlace() {
    if (window.parent === window) return;
    try {
      sessionStorage.setItem(FRAME_KEY, JSON.stringify({
        url: location.pathname + location.hash,
        y: window.scrollY
      }));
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
    if (saved && saved.url === location.pathname + location.hash && saved.y > 0) {
      const returnThere = function () {
        window.scrollTo(0, saved.y);
      };
      returnThere();
      // The browser may jump to the page's #anchor once more when loading ends.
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
    window.addEventListener('hashchange', rememberFramePlace);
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
    const headings = Array.from(doc.querySelectorAll('a[name] > h4'));
    if (headings.length > 1) addJumpBar(headings);
    if (headings.length === 0) {
      addNote('Nothing here yet. <a href="/web/contribute.htm" target="_top">Contribute values</a>.');
    }
    if (window.parent === window) {
      addNote('Pick entries from the <a href="/">calculator</a> page, where this list sits beside the entry line.');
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
    container.querySelectorAll('*').forEach(function (element) {
      if (!(element instanceof HTMLUnknownElement)) return;
      const text = doc.createTextNode('<' + element.tagName + '>');
      element.before(text);
      while (element.firstChild) element.before(element.firstChild);
      element.remove();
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

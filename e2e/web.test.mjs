// The web version in a real browser, as a student uses it: the index with its lists, answers in
// place with the browser's history, memories that keep their digits, a long session, equations
// without a value or with a residual, the phone widths, a reaction balanced with its amounts, a
// contribution and the contributed list; a calculation text holding markup must stay text, and
// so must contributed values. Requests from elsewhere (another host name, another site's page, a
// password in the address) are refused with pages of the site, password guesses are slowed, and
// the site's files are confirmed, not sent again, on a reload. Every page is watched for dialogs,
// script errors and Content-Security-Policy violations. Started by run.sh, which serves the
// program at TORVANE_URL from the home TORVANE_HOME.

import { after, before, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const base = process.env.TORVANE_URL;
const screenshots = process.env.TORVANE_SCREENSHOTS;
const widths = { 1280: 900, 360: 740, 320: 640 }; // width: height of the first screen
// The desktop and the phone a student uses; the phone has a touch screen.
const devices = [
  { name: 'desktop', width: 1280, options: { viewport: { width: 1280, height: widths[1280] } } },
  {
    name: 'phone',
    width: 360,
    options: { viewport: { width: 360, height: widths[360] }, isMobile: true, hasTouch: true },
  },
];
const BODY_LIMIT = 64 * 1024; // what the server takes of a request body
const REBOUND_NAME = 'rebound.example'; // a name of elsewhere made to resolve to this machine
const OTHER_SITE_NAME = 'other.example'; // another site's server, on this machine

let browser;
let page; // the desktop page the tests without a device of their own use
const problems = []; // dialogs, page errors and policy violations, on any page or frame

// Reports violations the console might word differently; runs before the page's own script.
function reportViolations() {
  document.addEventListener('securitypolicyviolation', (event) => {
    console.error(`CSP violation: ${event.violatedDirective} blocked ${event.blockedURI}`);
  });
}

function watch(watched) {
  watched.on('dialog', async (dialog) => {
    problems.push(`dialog "${dialog.message()}" on ${watched.url()}`);
    await dialog.dismiss();
  });
  watched.on('pageerror', (error) => problems.push(`script error on ${watched.url()}: ${error.message}`));
  watched.on('console', (message) => {
    const text = message.text();
    if (/Content.Security.Policy|CSP violation/i.test(text) || message.type() === 'error') {
      problems.push(`console ${message.type()} on ${watched.url()}: ${text}`);
    }
  });
  return watched;
}

async function newPage(options) {
  const context = await browser.newContext(options);
  await context.addInitScript(reportViolations);
  return watch(await context.newPage());
}

before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.TORVANE_CHROMIUM,
    headless: true,
    // Nothing but the page itself: this machine's network is closed. Two names of elsewhere lead
    // to this machine, as DNS rebinding or a page of another site on it would.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync',
      `--host-resolver-rules=MAP ${REBOUND_NAME} 127.0.0.1, MAP ${OTHER_SITE_NAME} 127.0.0.1`],
  });
  page = await newPage(devices[0].options);
});

after(async () => {
  await browser?.close();
});

// Each test reports its own; one that failed does not fail the next.
beforeEach(() => {
  problems.length = 0;
});

function assertNoProblems() {
  assert.deepEqual(problems, [], 'the pages showed a dialog, failed or broke the policy');
}

// Runs body once on a fresh desktop page and once on a fresh phone page, as subtests.
async function onEachDevice(t, body) {
  for (const device of devices) {
    await t.test(device.name, async () => {
      problems.length = 0;
      const devicePage = await newPage(device.options);
      try {
        await body(devicePage, device);
        assertNoProblems();
      } finally {
        await devicePage.context().close();
      }
    });
  }
}

async function settle(shown) {
  await shown.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

// Full-page screenshots at desktop and phone width; the page is left at desktop width.
async function shoot(name) {
  for (const width of [1280, 360]) {
    await page.setViewportSize({ width, height: widths[width] });
    await settle(page);
    await page.screenshot({ path: path.join(screenshots, `web-${name}-${width}.png`), fullPage: true });
  }
  await page.setViewportSize({ width: 1280, height: widths[1280] });
}

// A screenshot of the page as it is; the whole page unless only its first screen is wanted.
async function shootDevice(shown, name, width, { scripted = true, fullPage = true } = {}) {
  if (scripted) await settle(shown);
  await shown.screenshot({ path: path.join(screenshots, `web-${name}-${width}.png`), fullPage });
}

// The memory lines of a calculator page, newest first: [{ name, value, formula }].
async function memories(shown = page) {
  return shown.locator('.memlist input[name^="M"]').evaluateAll((boxes) =>
    boxes.map((box) => ({
      name: box.name,
      value: box.value,
      formula: box.form.elements[`N${box.name.slice(1)}`]?.value ?? null,
    })));
}

// What the one-shot program prints for the same entry line, as memory lines (oldest first).
function oneShotMemories(entry) {
  const output = execFileSync(process.env.TORVANE_EXECUTABLE, [entry], { encoding: 'utf8' });
  return output.trimEnd().split('\n').map((line) => {
    const [, number, value, formula] = /^M(\d+): (.*)\t(.*)$/.exec(line);
    return { name: `M${number}`, value, formula };
  });
}

// Clicks a button that sends a form and waits for the answer page (an answer page's URL is the
// same as the one before it, so the URL alone cannot tell).
async function send(button, shown = page) {
  await Promise.all([
    shown.waitForEvent('framenavigated', (frame) => frame === shown.mainFrame()),
    button.click(),
  ]);
  await shown.waitForLoadState('load');
  assert.equal(shown.url(), `${base}/calc`);
}

// Sends a calculation the way a student does (Enter, or a click on Calculate) and waits until
// its answer is on the page; the page itself stays. Returns the fields the request carried.
async function calculate(entry, shown = page, how = 'click') {
  await shown.locator('#CALC').fill(entry);
  const [request] = await Promise.all([
    shown.waitForRequest((r) => r.method() === 'POST' && r.url() === `${base}/calc`),
    how === 'enter' ? shown.locator('#CALC').press('Enter')
      : shown.getByRole('button', { name: 'Calculate' }).click(),
  ]);
  await request.response();
  await shown.locator('#calculator[aria-busy="false"]').waitFor();
  return new URLSearchParams(request.postData());
}

// What the answer shows: the large result (empty when there is none), the error, the entry line
// and X, and which memories are highlighted.
async function shownAnswer(shown = page) {
  return shown.evaluate(() => {
    const text = (selector) => document.querySelector(selector)?.textContent.trim() ?? '';
    return {
      result: text('.result-value'),
      resultName: text('.result-name'),
      live: text('.live'),
      error: text('#calculator .error'),
      residual: text('.residual'),
      notice: text('.notice'),
      calc: document.getElementById('CALC').value,
      x: document.getElementById('x').value,
      highlighted: Array.from(document.querySelectorAll('.memlist .fresh[name]'), (box) => box.name),
    };
  });
}

test('a constant or a help example picked in the frame goes into the entry line', async () => {
  await page.goto(`${base}/`);
  await shoot('index');
  await page.locator('.refs').getByRole('link', { name: 'Physical', exact: true }).click();
  const frame = page.frameLocator('iframe[name="ZOLMT_list"]');
  const avogadro = frame.locator('input[data-token$="|NA"]');
  await frame.locator('label.entries-item', { has: avogadro }).click();
  assert.equal(await page.locator('#CALC').inputValue(), '<NA>');

  // An example of the help page, shown in the same frame, replaces the whole entry line.
  await page.locator('header.banner').getByRole('link', { name: 'Help' }).click();
  await frame.locator('code.try', { hasText: 'CuSO4.5H2O' }).first().click();
  assert.equal(await page.locator('#CALC').inputValue(), 'CuSO4.5H2O');
  assertNoProblems();
});

test('a calculation answers with its memories, and the next one uses them', async () => {
  await page.goto(`${base}/`);
  await calculate('MW(H2O)*2');
  const first = await memories();
  assert.deepEqual(first, oneShotMemories('MW(H2O)*2').reverse());
  assert.equal(await page.locator('#CALC').inputValue(), 'MW(H2O)*2');
  assert.equal((await page.locator('p.error').textContent()).trim(), '');
  await shoot('answer');

  // M1 is the molar mass; a click on its name puts it into the entry line.
  await page.locator('#CALC').fill('');
  await page.locator('.memlist button.memref', { hasText: /^M1$/ }).click();
  await page.locator('#CALC').press('End');
  await page.locator('#CALC').pressSequentially('+1');
  assert.equal(await page.locator('#CALC').inputValue(), '(M1)+1');
  await calculate('(M1)+1');
  const second = await memories();
  assert.deepEqual(second.slice(1), first, 'the earlier memories come back unchanged');
  assert.equal(second[0].name, 'M3');
  assert.equal(second[0].formula, '(M1)+1');
  const molarMass = Number(first.find((memory) => memory.name === 'M1').value);
  assert.ok(Math.abs(Number(second[0].value) - (molarMass + 1)) < 1e-3, `M3 = ${second[0].value}`);
  assertNoProblems();
});

test('answers come in place, are read out, and Back and Reload show them again', async (t) => {
  await onEachDevice(t, async (shown, device) => {
    await shown.goto(`${base}/`);
    await shown.evaluate(() => { window.samePage = true; });
    const posts = [];
    shown.on('request', (request) => {
      if (request.method() === 'POST') posts.push(request.url());
    });

    await calculate('MW(H2O)*2', shown, 'enter');
    let answer = await shownAnswer(shown);
    assert.equal(answer.resultName, 'M2 =');
    assert.equal(answer.result, '36.0300');
    assert.deepEqual(answer.highlighted, ['M2', 'N2']);
    await shown.waitForFunction(() => document.querySelector('.live').textContent === 'M2 = 36.0300');
    // The entry line is selected again, ready to be overtyped.
    assert.deepEqual(await shown.evaluate(() => {
      const calc = document.getElementById('CALC');
      return [document.activeElement === calc, calc.selectionStart, calc.selectionEnd];
    }), [true, 0, 'MW(H2O)*2'.length]);

    await calculate('M1+1', shown, device.name === 'phone' ? 'enter' : 'click');
    answer = await shownAnswer(shown);
    assert.equal(answer.resultName, 'M3 =');
    assert.equal(answer.result, '19.0150');
    assert.equal(await shown.evaluate(() => window.samePage), true, 'the page was not loaded again');
    assert.equal(new URL(shown.url()).pathname, '/', 'no answer URL that Reload would send again');
    await shootDevice(shown, 'inplace', device.width);

    posts.length = 0;
    await shown.goBack();
    await shown.waitForFunction(() => document.getElementById('CALC').value === 'MW(H2O)*2');
    answer = await shownAnswer(shown);
    assert.equal(answer.result, '36.0300');
    assert.deepEqual((await memories(shown)).map((memory) => memory.name), ['M2', 'M1']);
    await shown.goForward();
    await shown.waitForFunction(() => document.getElementById('CALC').value === 'M1+1');
    await shown.reload();
    await shown.locator('#calculator[aria-busy="false"]').waitFor();
    answer = await shownAnswer(shown);
    assert.equal(answer.calc, 'M1+1');
    assert.equal(answer.result, '19.0150');
    assert.deepEqual((await memories(shown)).map((memory) => memory.name), ['M3', 'M2', 'M1']);
    assert.deepEqual(posts, [], 'Back, Forward and Reload sent nothing');
  });
});

test('memories keep their full value from one answer to the next', async (t) => {
  await onEachDevice(t, async (shown) => {
    await shown.goto(`${base}/`);
    await calculate('2/3#3', shown);
    assert.equal((await memories(shown))[0].value, '0.667');
    await calculate('M1*3', shown);
    assert.equal((await shownAnswer(shown)).result, '2.00000', 'not 2.00100 from the shown 0.667');

    // A value edited by hand is taken as it stands.
    await shown.locator('input[name="M1"]').fill('0.5');
    await calculate('M1*3', shown);
    assert.equal((await shownAnswer(shown)).result, '1.50000');
  });
});

test('without the script the form answers as before, with full values', async () => {
  const plain = await newPage({ ...devices[0].options, javaScriptEnabled: false });
  try {
    await plain.goto(`${base}/`);
    await plain.locator('#CALC').fill('2/3#3');
    await send(plain.getByRole('button', { name: 'Calculate' }), plain);
    assert.equal(await plain.locator('input[name="M1"]').inputValue(), '0.667');
    assert.equal(await plain.locator('input[name="V1"]').inputValue(), '0.66666666666666663|0.667');
    await plain.locator('#CALC').fill('M1*3');
    await send(plain.getByRole('button', { name: 'Calculate' }), plain);
    assert.equal(await plain.locator('input[name="M2"]').inputValue(), '2.00000');
    await shootDevice(plain, 'noscript', 1280, { scripted: false });
  } finally {
    await plain.context().close();
  }
  assertNoProblems();
});

// Three entry lines of 300 statements make 903 memories, more than one request may carry.
function longEntry(offset) {
  return Array.from({ length: 300 }, (_, i) => `${i + 1}/7+${offset}`).join(';');
}

test('a long session goes on within what the server takes', async (t) => {
  await onEachDevice(t, async (shown, device) => {
    await shown.goto(`${base}/`);
    const lengths = [];
    shown.on('request', (request) => {
      if (request.method() === 'POST') lengths.push(Buffer.byteLength(request.postData() ?? ''));
    });
    for (const offset of [1000, 2000, 3000]) await calculate(longEntry(offset), shown);
    const sent = await calculate('1+1', shown);
    let answer = await shownAnswer(shown);
    assert.equal(answer.error, '');
    assert.equal(answer.resultName, 'M904 =');
    assert.equal(answer.result, '2.00000');
    assert.match(answer.notice, /64 KB/);
    assert.ok(lengths.every((length) => length <= BODY_LIMIT), `bodies of ${lengths} bytes`);
    assert.equal(sent.get('NM'), '903', 'the memories keep their numbers');
    assert.ok(sent.get('N1') === null, 'the oldest went without formula');
    const unsent = Array.from({ length: 903 }, (_, i) => `M${i + 1}`).filter((name) => !sent.get(name));
    assert.deepEqual(unsent, [], 'every value was sent');
    await shootDevice(shown, 'long', device.width, { fullPage: false });

    // The page still holds every memory with its formula, and M1 still means the first one.
    const all = await memories(shown);
    assert.equal(all.length, 904);
    assert.deepEqual(all.at(-1), { name: 'M1', value: '1000.14', formula: '1/7+1000' });
    await calculate('M1*7', shown);
    answer = await shownAnswer(shown);
    assert.equal(answer.result, '7001.00');
    assert.equal(answer.error, '');

    // A server that takes less than 64 KB: the page sends less until it is taken.
    const refused = [];
    await shown.route(`${base}/calc`, async (route) => {
      const length = Buffer.byteLength(route.request().postData() ?? '');
      if (length <= 20000) return route.continue();
      refused.push(length);
      return route.fulfill({ status: 413, contentType: 'text/plain', body: 'Too large\n' });
    });
    await calculate('M2*7', shown);
    await shown.unroute(`${base}/calc`);
    assert.ok(refused.length >= 1, 'the first body was refused');
    const refusal = /status of 413/; // the browser's own report of each refusal
    problems.splice(0, problems.length, ...problems.filter((problem) => !refusal.test(problem)));
    answer = await shownAnswer(shown);
    assert.equal(answer.result, '7002.00');
    assert.equal(answer.error, '');
    assert.match(answer.notice, /without their formulas/);

    // A line too long to send at all is not sent; the page says so and keeps everything.
    lengths.length = 0;
    await shown.locator('#CALC').fill('M1+'.repeat(25000) + '1');
    await shown.getByRole('button', { name: 'Calculate' }).click();
    await shown.waitForFunction(() => /too long to send/.test(document.querySelector('#calculator .error').textContent));
    assert.deepEqual(lengths, [], 'nothing was sent');
    assert.equal((await memories(shown)).length, 906);
  });
});

test('an equation without a solution shows no x, and the next calculation goes on', async (t) => {
  await onEachDevice(t, async (shown, device) => {
    await shown.goto(`${base}/`);
    await calculate('5*5', shown);
    await calculate('X^2=-1', shown);
    const failed = await shownAnswer(shown);
    assert.match(failed.error, /no solution found/);
    assert.equal(failed.x, '', 'no value shows no x');
    assert.equal(failed.result, '', 'no result');
    assert.deepEqual(failed.highlighted, [], 'the old newest memory is no result');
    await shootDevice(shown, 'novalue', device.width);

    const sent = await calculate('X+1', shown);
    assert.equal(sent.get('x'), '', 'the "no value" is not sent back');
    const next = await shownAnswer(shown);
    assert.equal(next.error, '');
    assert.equal(next.result, '1.00000');
  });
});

test("an equation's residual is no error", async (t) => {
  await onEachDevice(t, async (shown, device) => {
    await shown.goto(`${base}/`);
    await calculate('X^2=2', shown);
    const answer = await shownAnswer(shown);
    assert.match(answer.residual, /^err = \d.*E-1\d$/);
    assert.equal(answer.result, '1.41421');
    assert.equal(answer.error, '');
    const colours = await shown.evaluate(() => {
      const colour = (selector) => getComputedStyle(document.querySelector(selector)).color;
      return { residual: colour('.residual'), error: colour('#calculator .error'), hint: colour('.hint') };
    });
    assert.notEqual(colours.residual, colours.error);
    assert.equal(colours.residual, colours.hint, 'shown like the other notes');
    await shootDevice(shown, 'residual', device.width);

    // A line that fails after a first result keeps that memory, but it is no answer to the line.
    await calculate('2+2;1/0', shown);
    const failed = await shownAnswer(shown);
    assert.match(failed.error, /divide error/);
    assert.equal((await memories(shown))[0].value, '4.00000');
    assert.deepEqual(failed.highlighted, []);
    assert.equal(failed.result, '');
  });
});

test('Digits from input shows the figures of the measurements, and stays as it was left', async (t) => {
  await onEachDevice(t, async (shown, device) => {
    await shown.goto(`${base}/`);
    const box = shown.getByRole('checkbox', { name: 'Digits from input' });
    assert.equal(await box.isChecked(), false, 'off at the start');
    assert.equal((await calculate('0.0050*2.0', shown)).get('sigin'), null);
    assert.equal((await shownAnswer(shown)).result, '0.0100000', 'the digits setting decides');

    // The label is the target a finger taps.
    await shown.locator('label[for="sigin"]').click();
    assert.equal(await box.isChecked(), true);
    assert.equal((await calculate('0.0050*2.0', shown)).get('sigin'), '1');
    assert.equal((await shownAnswer(shown)).result, '1.0E-2');
    await calculate('MW(NaCl)*2.50', shown);
    assert.equal((await shownAnswer(shown)).result, '146', 'a molar mass limits nothing');
    assert.equal(await box.isChecked(), true, 'the answer keeps the box checked');
    const area = await box.boundingBox();
    assert.ok(area.width >= 16 && area.height >= 16, 'a box large enough to hit');
    await shootDevice(shown, 'digits-from-input', device.width);

    // Back shows the earlier answer with the box as it was then.
    await shown.goBack();
    await shown.waitForFunction(() => document.getElementById('CALC').value === '0.0050*2.0' &&
      document.querySelector('.result').textContent.includes('1.0E-2'));
    assert.equal(await box.isChecked(), true);
    await shown.goBack();
    await shown.waitForFunction(() => !document.getElementById('sigin').checked);
    assert.equal((await shownAnswer(shown)).result, '0.0100000');
  });
});

test('without the script Digits from input goes with the form', async () => {
  const plain = await newPage({ ...devices[0].options, javaScriptEnabled: false });
  try {
    await plain.goto(`${base}/`);
    await plain.locator('#CALC').fill('1.50*2.00/(0.0821*300.)');
    await plain.getByRole('checkbox', { name: 'Digits from input' }).check();
    await send(plain.getByRole('button', { name: 'Calculate' }), plain);
    assert.equal(await plain.locator('input[name="M1"]').inputValue(), '0.122');
    assert.equal(await plain.getByRole('checkbox', { name: 'Digits from input' }).isChecked(), true);
  } finally {
    await plain.context().close();
  }
});

// The widest values a memory or X shows: all 15 digits with a sign and a three-digit exponent.
test('every number is readable in full on a phone, and the entry line takes the width', async (t) => {
  await onEachDevice(t, async (shown, device) => {
    await shown.goto(`${base}/`);
    await shown.locator('#nsig').fill('0');
    await calculate('-1.23456789012345E-100;-9.87654321098765E+200', shown);
    // On the phone also with the text enlarged, as a student with a font setting a size larger sees it.
    const views = device.name === 'phone'
      ? [{ width: 320 }, { width: 360 }, { width: 320, fontSize: '18px', name: 'numbers-larger' }]
      : [{ width: 1280 }];
    for (const { width, fontSize = '', name = 'numbers' } of views) {
      await shown.setViewportSize({ width, height: widths[width] });
      await shown.evaluate((size) => {
        document.documentElement.style.fontSize = size;
        window.dispatchEvent(new Event('resize'));
      }, fontSize);
      await settle(shown);
      const layout = await shown.evaluate(() => {
        const cut = Array.from(document.querySelectorAll('.memlist input[name^="M"], #x'))
          .filter((box) => box.scrollWidth > box.clientWidth + 1)
          .map((box) => `${box.name}=${box.value}`);
        return {
          cut,
          resultLines: document.querySelector('.result-value').getClientRects().length,
          pageWidth: document.documentElement.scrollWidth,
          entryWidth: document.getElementById('CALC').getBoundingClientRect().width,
        };
      });
      assert.deepEqual(layout.cut, [], `cut at ${width} px`);
      assert.equal(layout.resultLines, 1, 'the result shows on one line');
      assert.ok(layout.pageWidth <= width, `the page scrolls sideways at ${width} px`);
      if (width < 900) assert.ok(layout.entryWidth >= width - 32, `entry line ${layout.entryWidth} px`);
      const values = (await memories(shown)).map((memory) => memory.value);
      assert.ok(values.includes('-1.23456789012345E-100'), values.join(' '));
      await shootDevice(shown, name, width);
    }
  });
});

/* ---- Reactions ---- */

// Waits until the answer to what act() sends is on the page; returns the fields it carried.
async function answerTo(shown, act) {
  const [request] = await Promise.all([
    shown.waitForRequest((r) => r.method() === 'POST' && r.url() === `${base}/calc`),
    act(),
  ]);
  await request.response();
  await shown.locator('#calculator[aria-busy="false"]').waitFor();
  return new URLSearchParams(request.postData());
}

// What the reaction card shows: the balance, the notes and problems, and the table's rows by
// species, each { column title: cell text, Amount: the amount box's text }.
async function shownReaction(shown) {
  return shown.evaluate(() => {
    const card = document.querySelector('.reaction');
    const text = (selector) => card.querySelector(selector)?.textContent.trim() ?? '';
    const rows = {};
    card.querySelectorAll('.rtable tbody tr').forEach((row) => {
      const cells = {};
      row.querySelectorAll('th, td[data-label]').forEach((cell) => {
        const box = cell.querySelector('input');
        cells[cell.dataset.label] = box ? box.value : cell.textContent.trim();
      });
      cells.keep = Boolean(row.querySelector('button[name="KEEP"]'));
      rows[cells.Species] = cells;
    });
    return {
      field: document.getElementById('REACTION').value,
      balanced: text('.balanced'),
      note: text('.reaction-note'),
      problem: text('.reaction-error'),
      limiting: text('.rlimit'),
      kept: text('.kept'),
      rows,
      copyShown: Boolean(card.querySelector('.copy-table')?.offsetParent),
    };
  });
}

// Nothing of the reaction card is cut or leaves the page at this width.
async function reactionLayout(shown) {
  return shown.evaluate(() => {
    const card = document.querySelector('.reaction').getBoundingClientRect();
    const cut = [];
    document.querySelectorAll('.reaction .rtable th, .reaction .rtable td, .reaction .rtable input, .reaction .rtable button, .balanced')
      .forEach((element) => {
        const box = element.getBoundingClientRect();
        if (box.width === 0) return; // not shown at this width
        if (element.scrollWidth > element.clientWidth + 1 || box.right > card.right + 0.5 || box.left < card.left - 0.5) {
          cut.push(`${element.tagName} ${element.dataset.label ?? element.name ?? ''} ${element.textContent || element.value}`);
        }
      });
    return { cut, pageWidth: document.documentElement.scrollWidth };
  });
}

async function shootFromTop(shown, name, width) {
  await shown.evaluate(() => window.scrollTo(0, 0)); // the sticky entry line at its place
  await shootDevice(shown, name, width);
}

// The table the command line prints for the same reaction and amount.
function commandLineTable(reaction, amount) {
  return execFileSync(process.env.TORVANE_EXECUTABLE, ['--reaction', reaction, '--amount', amount],
    { encoding: 'utf8' });
}

test('a reaction is balanced in place, its amounts worked out, copied and kept as memories', async (t) => {
  await onEachDevice(t, async (shown, device) => {
    await shown.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
    await shown.goto(`${base}/`);
    await shown.evaluate(() => { window.samePage = true; });
    const desktop = device.name === 'desktop';

    // Enter in the reaction balances it; the entry line is not calculated.
    await shown.locator('#CALC').fill('2+2');
    await shown.locator('#REACTION').fill('Fe + O2 = Fe2O3');
    let sent = await answerTo(shown, () => shown.locator('#REACTION').press('Enter'));
    assert.equal(sent.get('BALANCE'), 'Balance');
    let reaction = await shownReaction(shown);
    assert.equal(reaction.balanced, '4 Fe + 3 O2 = 2 Fe2O3');
    assert.deepEqual(Object.keys(reaction.rows), ['Fe', 'O2', 'Fe2O3']);
    assert.equal(reaction.rows.Fe2O3['Molar mass (g/mol)'], '159.687');
    assert.equal(reaction.problem, '');
    assert.deepEqual(await memories(shown), [], 'Balance made no memory');
    assert.equal(await shown.locator('#CALC').inputValue(), '2+2', 'the entry line stays');
    await shown.waitForFunction(() => document.querySelector('.live').textContent.includes('4 Fe + 3 O2 = 2 Fe2O3'));
    if (desktop) {
      assert.equal(await shown.evaluate(() => document.activeElement.name), 'AMOUNT:Fe', 'on to the first amount');
    }

    // An amount, then Enter in it: every species' moles and grams.
    await shown.locator('input[name="AMOUNT:Fe"]').fill('10');
    sent = await answerTo(shown, () => shown.locator('input[name="AMOUNT:Fe"]').press('Enter'));
    assert.equal(sent.get('AMOUNT:Fe'), '10');
    reaction = await shownReaction(shown);
    assert.equal(reaction.rows.Fe.Amount, '10 g');
    assert.equal(reaction.rows.Fe2O3['Mass (g)'], '14.2973');
    assert.equal(reaction.rows.O2['Moles (mol)'], '0.1343');
    assert.ok(reaction.rows.Fe2O3.keep, 'its results can be kept');
    if (desktop) {
      assert.equal(await shown.evaluate(() => document.activeElement.name), 'AMOUNT:Fe', 'the same amount again');
    }
    const widths = desktop ? [1280] : [320, 360];
    for (const width of widths) {
      await shown.setViewportSize({ width, height: 740 });
      await settle(shown);
      const layout = await reactionLayout(shown);
      assert.deepEqual(layout.cut, [], `cut at ${width} px`);
      assert.ok(layout.pageWidth <= width, `the page scrolls sideways at ${width} px`);
    }
    await shootFromTop(shown, 'reaction', device.width);

    // Copy gives the table as the command line prints it.
    await shown.locator('.copy-table').click();
    await shown.waitForFunction(() => document.querySelector('.copy-table').textContent === 'Copied');
    assert.equal(await shown.evaluate(() => navigator.clipboard.readText()),
      commandLineTable('Fe + O2 = Fe2O3', 'Fe=10g'));

    // To memories: the moles and grams of Fe2O3 follow the memories, the grams are X and the result.
    sent = await answerTo(shown, () => shown.locator('.rtable tr', { hasText: 'Fe2O3' }).getByRole('button', { name: 'To memories' }).click());
    assert.equal(sent.get('KEEP'), 'Fe2O3');
    assert.deepEqual(await memories(shown), [
      { name: 'M2', value: '14.2973', formula: '10/MW(Fe)*2/4*MW(Fe2O3) | g Fe2O3' },
      { name: 'M1', value: '0.0895335', formula: '10/MW(Fe)*2/4 | mol Fe2O3' },
    ]);
    let answer = await shownAnswer(shown);
    assert.equal(answer.resultName, 'M2 =');
    assert.equal(answer.result, '14.2973');
    assert.equal(answer.x, '14.2973408541499');
    assert.equal(answer.calc, '2+2', 'the entry line is not calculated');
    reaction = await shownReaction(shown);
    assert.equal(reaction.kept, 'The moles and grams of Fe2O3 are now memories.');
    await shown.waitForFunction(() => /M2 = 14\.2973\. The moles and grams of Fe2O3 are now memories/.test(document.querySelector('.live').textContent));
    if (desktop) assert.equal(await shown.evaluate(() => document.activeElement.id), 'CALC', 'ready for X and M n');
    await shootFromTop(shown, 'reaction-kept', device.width);

    // X and M n go on from there, with every digit; the reaction stays on the page.
    await calculate('X*2', shown);
    assert.equal((await shownAnswer(shown)).result, '28.5947');
    await calculate('M1*1000', shown);
    assert.equal((await shownAnswer(shown)).result, '89.5335');
    reaction = await shownReaction(shown);
    assert.equal(reaction.rows.Fe.Amount, '10 g');
    assert.equal(reaction.kept, '', 'said once');
    await shown.goBack();
    assert.equal((await shownAnswer(shown)).result, '28.5947');
    assert.equal((await shownReaction(shown)).rows.Fe2O3['Mass (g)'], '14.2973');
    assert.equal(await shown.evaluate(() => window.samePage), true, 'the page was not loaded again');

    // A reaction that cannot be balanced says why, in the colour of errors, with no table.
    await shown.locator('#REACTION').fill('Fe + Xy = FeXy');
    await answerTo(shown, () => shown.getByRole('button', { name: 'Balance' }).click());
    reaction = await shownReaction(shown);
    assert.equal(reaction.problem, 'Atomic number for Xy not found.');
    assert.deepEqual(reaction.rows, {});
    assert.equal(reaction.balanced, '');
    assert.equal(reaction.copyShown, false, 'nothing to copy');
    const colours = await shown.evaluate(() => {
      const colour = (selector) => getComputedStyle(document.querySelector(selector)).color;
      return { problem: colour('.reaction-error'), error: colour('#calculator .error') };
    });
    assert.equal(colours.problem, colours.error);
    assert.equal((await memories(shown)).length, 3, 'the memories of the answer Back showed stay');
    await shootFromTop(shown, 'reaction-problem', device.width);
  });
});

test('without the script a reaction is balanced and kept through the form', async () => {
  const plain = await newPage({ ...devices[0].options, javaScriptEnabled: false });
  try {
    await plain.goto(`${base}/`);
    await plain.locator('#REACTION').fill('C3H8 + O2 = CO2 + H2O');
    await send(plain.getByRole('button', { name: 'Balance' }), plain);
    assert.equal((await plain.locator('.balanced').textContent()).trim(), 'C3H8 + 5 O2 = 3 CO2 + 4 H2O');
    await plain.locator('input[name="AMOUNT:C3H8"]').fill('11.0 g');
    await send(plain.getByRole('button', { name: 'Balance' }), plain);
    const water = plain.locator('.rtable tr', { hasText: 'H2O' });
    assert.equal((await water.locator('td[data-label="Mass (g)"]').textContent()).trim(), '17.9754');
    await send(water.getByRole('button', { name: 'To memories' }), plain);
    assert.equal(await plain.locator('input[name="M2"]').inputValue(), '17.9754');
    assert.equal(await plain.locator('input[name="N2"]').inputValue(), '11/MW(C3H8)*4/1*MW(H2O) | g H2O');
    const full = await plain.locator('input[name="V2"]').evaluate((box) => Number(box.value.split('|')[0]));
    assert.ok(Math.abs(Number(await plain.locator('#x').inputValue()) - full) < 1e-9, 'the grams are X');
  } finally {
    await plain.context().close();
  }
  assertNoProblems();
});

test('a subcategory opens in the frame without moving the page or adding to its history', async (t) => {
  await onEachDevice(t, async (shown, device) => {
    await shown.goto(`${base}/`);
    const historyLength = await shown.evaluate(() => history.length);
    const frameElement = shown.locator('iframe[name="ZOLMT_list"]');
    const frame = shown.frameLocator('iframe[name="ZOLMT_list"]');
    await shown.locator('.refs').getByRole('link', { name: 'Mathematics', exact: true }).click();
    await frame.locator('a[name="Mathematics"] h4').waitFor();
    // The frame's own page scrolls: the heading right under its bar of subcategories.
    await shown.waitForFunction(() => {
      const framed = document.querySelector('iframe[name="ZOLMT_list"]').contentDocument;
      const anchor = framed?.getElementsByName('Mathematics')[0];
      const bar = framed?.querySelector('.jumpbar');
      if (!anchor || !bar) return false;
      const below = anchor.getBoundingClientRect().top - bar.offsetHeight;
      return below >= 0 && below < 16;
    });
    if (device.name === 'desktop') {
      await settle(shown);
      assert.equal(await shown.evaluate(() => window.scrollY), 0, 'the page stays where it was');
    } else {
      // On a phone the frame lies below the form: it is brought into view (smoothly) when it is
      // not, and never scrolled past, so the heading shows.
      await shown.waitForFunction(() => {
        const top = document.querySelector('iframe[name="ZOLMT_list"]').getBoundingClientRect().top;
        return top >= -1 && top + 60 < window.innerHeight;
      });
    }
    assert.equal(await shown.evaluate(() => history.length), historyLength, 'Back stays for the answers');
    assert.ok(await frameElement.isVisible());
    await shootDevice(shown, 'subcategory', device.width);
  });
});

// What a visitor sends comes back in the answer page; none of it may become markup.
const markupCases = [
  { what: 'a calculation typed in the form', calc: '<script>alert(1)</script>', typed: true,
    error: 'constant <SCRIPT> not found' },
  { what: 'a calculation that closes its attribute', calc: '"><script>alert(1)</script>' },
  { what: 'a memory formula sent back with the request', calc: 'M1*2',
    query: { NM: '1', M1: '5', N1: '"><img src=x onerror=alert(1)>' } },
];

test('markup sent in a request is shown as text and runs nothing', async (t) => {
  for (const c of markupCases) {
    await t.test(c.what, async () => {
      if (c.typed) {
        await page.goto(`${base}/`);
        await calculate(c.calc);
      } else {
        await page.goto(`${base}/calc?${new URLSearchParams({ ...c.query, CALC: c.calc })}`);
      }
      assert.equal(await page.locator('#CALC').inputValue(), c.calc);
      assert.ok((await page.title()).endsWith(c.calc), 'the title shows the text');
      const error = await page.locator('p.error').textContent();
      if (c.error) assert.ok(error.includes(c.error), `the error says ${c.error}: ${error}`);
      if (c.query?.N1) assert.equal(await page.locator('input[name="N1"]').inputValue(), c.query.N1);
      const scripts = await page.locator('script').evaluateAll((all) =>
        all.map((script) => script.getAttribute('src')));
      assert.deepEqual(scripts, ['/web/torvane.js'], 'only the site script is on the page');
      assert.equal(await page.locator('img, [onerror]').count(), 0, 'no element was injected');
      assertNoProblems();
    });
  }
});

const contributor = { user: 'e2e.tester@example.org', name: 'E2E Tester', pass: 'first-secret' };

async function contribute(fields, action) {
  await page.goto(`${base}/web/contribute.htm`);
  for (const [id, value] of Object.entries(fields)) await page.locator(`#${id}`).fill(value);
  await send(page.getByRole('button', { name: action }));
  return (await page.locator('#status').textContent()).trim();
}

test('a new user registers with a value, which the list and calculations then know', async () => {
  const value = { type: 'densities', MODIFY: 'CU=8.96|density of copper, g/cm3' };
  assert.equal(await contribute({ ...contributor, ...value }, 'Store Values'), 'SUCCESS!');
  assert.match(await page.locator('.report').textContent(),
    /\[Contributed-Densities\] <\.\.\.>\s+CU=8\.96\|density of copper/);
  assert.match(await page.locator('#status').getAttribute('class'), /\bok\b/);
  await shoot('contribution');

  await page.getByRole('link', { name: 'See all contributed values' }).click();
  await page.waitForURL(`${base}/torvanem.htm`);
  const entry = page.locator('label.entries-item', { hasText: 'CU' });
  assert.match(await entry.textContent(), /CU\s*8\.96\s*density of copper, g\/cm3/);
  await shoot('contributed');

  await page.goto(`${base}/`);
  await calculate('<CU>*2');
  const [result] = await memories();
  assert.equal(Number(result.value), 8.96 * 2);
  assertNoProblems();
});

test('a registered user with a wrong password changes nothing', async () => {
  const attempt = { ...contributor, pass: 'not-the-secret', type: 'Densities', MODIFY: 'CU=1' };
  const status = await contribute(attempt, 'Store Values');
  assert.equal(status, `Invalid password for ${contributor.user}`);
  assert.match(await page.locator('#status').getAttribute('class'), /\bfailed\b/);
  await page.goto(`${base}/torvanem.htm`);
  const entry = page.locator('label.entries-item', { hasText: 'CU' });
  assert.match(await entry.textContent(), /8\.96/);
  assertNoProblems();
});

// Values with quotes and backslashes, shown in the list and inserted exactly as contributed.
// The list pages keep the onclick="sdo('...')" attributes the program writes, but the script
// reads them as data and never lets them run: under a policy without inline handlers the lists
// work the same, and the browser only reports the attributes it refused while reading the page.
// A page that carries the tokens as data-token attributes instead works with no report at all.
const policies = {
  'as served': null,
  'without inline handlers': (page) => page,
  'without inline handlers, tokens as data': (page) =>
    page.replace(/onclick="sdo\('((?:[^'\\]|\\.)*)'\)"/g,
      (all, token) => `data-token="${token.replace(/\\(.)/g, '$1')}"`),
};

const trickyValues = [
  { name: 'Q1', value: "1');alert(4);('" },
  { name: 'BS', value: 'a\\b\\\\c' },
  { name: 'DQ', value: '"x"&amp;' },
];

test('contributed values with quotes and backslashes are shown and inserted as they are', async (t) => {
  const lines = trickyValues.map((entry) => `${entry.name}=${entry.value}`).join('\n');
  const fields = { ...contributor, type: 'Tricky', MODIFY: lines };
  assert.equal(await contribute(fields, 'Store Values'), 'SUCCESS!');

  for (const [policy, rewrite] of Object.entries(policies)) {
    await t.test(policy, async () => {
      problems.length = 0;
      const shown = await newPage(devices[0].options);
      try {
        if (rewrite) {
          await shown.route('**/torvanem.htm', async (route) => {
            const response = await route.fetch();
            const headers = response.headers();
            const strict = headers['content-security-policy'].replace(/script-src-attr [^;]*; /, '');
            assert.notEqual(strict, headers['content-security-policy']);
            const body = rewrite(await response.text());
            await route.fulfill({ response, body, headers: { ...headers, 'content-security-policy': strict } });
          });
        }
        await shown.goto(`${base}/`);
        await shown.locator('.tabs, .refs').getByRole('link', { name: 'Tricky', exact: true }).first().click();
        const frame = shown.frameLocator('iframe[name="ZOLMT_list"]');
        await shown.locator('#byvalue').check();
        for (const entry of trickyValues) {
          const item = frame.locator('label.entries-item', { has: frame.getByText(entry.name, { exact: true }) });
          assert.equal(await item.locator('.entries-value').textContent(), entry.value);
          await shown.locator('#CALC').fill('');
          await item.click();
          assert.equal(await shown.locator('#CALC').inputValue(), `(${entry.value})`, entry.name);
        }
        await shown.locator('#byvalue').uncheck();
        await shown.locator('#CALC').fill('');
        await frame.locator('label.entries-item', { hasText: 'Q1' }).click();
        assert.equal(await shown.locator('#CALC').inputValue(), '<Q1>');
        if (!rewrite) await shootDevice(shown, 'tricky', 1280);
        else if (policy === 'without inline handlers') {
          const refused = /inline event handler|script-src-attr blocked inline/;
          problems.splice(0, problems.length, ...problems.filter((problem) => !refused.test(problem)));
        }
        assertNoProblems();
      } finally {
        await shown.context().close();
      }
    });
  }
});

/* ---- Requests from elsewhere, password guesses and the browser's copies ---- */

// Another site on this machine: a page whose forms post to the calculator, as any page a
// student visits could.
async function startOtherSite() {
  const page = `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>Another site</title></head>
<body><h1>Another site</h1>
<form id="calculation" method="post" action="${base}/calc"><input name="CALC" value="6*7">
<button>Send a calculation</button></form>
<form id="contribution" method="post" action="${base}/calc">
<input name="user" value="${contributor.user}"><input name="name" value="${contributor.name}">
<input name="pass" value="${contributor.pass}"><input name="type" value="Densities">
<input name="MODIFY" value="EVIL=666"><input type="hidden" name="GO" value="Store Values">
<button>Send a contribution</button></form></body></html>`;
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(page);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://${OTHER_SITE_NAME}:${server.address().port}/` };
}

// What a refusal page shows, and whether it wears the site's style sheet.
async function refusalPage(shown) {
  return shown.evaluate(() => ({
    title: document.title,
    heading: document.querySelector('h1')?.textContent.trim() ?? '',
    text: document.querySelector('main p')?.textContent.trim() ?? '',
    styled: getComputedStyle(document.querySelector('.banner')).backgroundColor !== 'rgba(0, 0, 0, 0)',
    back: document.querySelector('main a')?.textContent.trim() ?? '',
  }));
}

// Follows the refusal's way back: it must lead to the calculator (behind a proxy, a page refused
// for its host name may lead to the server's own address rather than the proxy's).
async function followTheWayBack(shown) {
  const [response] = await Promise.all([
    shown.waitForResponse((r) => r.request().isNavigationRequest() && r.request().frame() === shown.mainFrame()),
    shown.locator('main a', { hasText: 'Back to the calculator' }).click(),
  ]);
  assert.equal(response.status(), 200, `the way back, ${response.url()}, leads to the calculator`);
  await shown.locator('#CALC').waitFor({ timeout: 5000 });
}

// The browser's own report of each refusal it loaded.
function forgetRefusalReports(statuses) {
  const refused = new RegExp(`status of (${statuses.join('|')})`);
  problems.splice(0, problems.length, ...problems.filter((problem) => !refused.test(problem)));
}

async function contributeOn(shown, fields) {
  await shown.goto(`${base}/web/contribute.htm`);
  for (const [id, value] of Object.entries(fields)) await shown.locator(`#${id}`).fill(value);
  await send(shown.getByRole('button', { name: 'Store Values' }), shown);
  return (await shown.locator('#status').textContent()).trim();
}

const crossSitePosts = [
  { what: 'a calculation', form: 'calculation', button: 'Send a calculation' },
  { what: 'a contribution', form: 'contribution', button: 'Send a contribution' },
];

test('requests from elsewhere are refused with pages of the site, guesses are slowed, files confirmed', async (t) => {
  const other = await startOtherSite();
  try {
    await onEachDevice(t, async (shown, device) => {
      // A reload does not fetch the style sheet and the script again: the server confirms the
      // browser's copies (304); a front that lets them be kept for a while has them taken from
      // the browser's cache.
      await shown.goto(`${base}/`);
      const reloaded = new Map();
      shown.on('response', (response) => {
        const file = new URL(response.url()).pathname;
        if (file === '/web/torvane.css' || file === '/web/torvane.js') reloaded.set(file, response);
      });
      await shown.reload();
      await shown.locator('#CALC').waitFor();
      assert.deepEqual([...reloaded.keys()].sort(), ['/web/torvane.css', '/web/torvane.js']);
      for (const [file, response] of reloaded) {
        const revalidated = /no-cache/.test((await response.allHeaders())['cache-control'] ?? '');
        const { responseBodySize } = await response.request().sizes();
        assert.ok(revalidated ? response.status() === 304 : responseBodySize <= 0,
          `${file}: ${response.status()} with ${responseBodySize} bytes`);
      }
      assert.equal(await shown.evaluate(() => getComputedStyle(document.querySelector('.banner')).display), 'flex',
        'the confirmed copy is used');

      // DNS rebinding: this server under a name of elsewhere.
      const rebound = await shown.goto(`http://${REBOUND_NAME}:${new URL(base).port}/`);
      assert.equal(rebound.status(), 421);
      let refusal = await refusalPage(shown);
      assert.equal(refusal.title, 'Torvane: 421 Misdirected Request');
      assert.match(refusal.text, new RegExp(`does not answer for the name ${REBOUND_NAME}`));
      await shootDevice(shown, 'refusal-rebinding', device.width, { scripted: false });
      await followTheWayBack(shown);

      // A page of another site posts to the calculator: refused, and nothing is stored.
      for (const post of crossSitePosts) {
        await shown.goto(other.url);
        const [response] = await Promise.all([
          shown.waitForResponse(`${base}/calc`),
          shown.locator(`#${post.form}`).getByRole('button', { name: post.button }).click(),
        ]);
        assert.equal(response.status(), 403, post.what);
        await shown.waitForURL(`${base}/calc`);
        refusal = await refusalPage(shown);
        assert.equal(refusal.title, 'Torvane: 403 Forbidden', post.what);
        assert.equal(refusal.text, 'Requests from the pages of other sites are refused.');
        assert.ok(refusal.styled, 'a page of the site');
        if (post.form === 'contribution') await shootDevice(shown, 'refusal-crosssite', device.width, { scripted: false });
        await followTheWayBack(shown);
      }
      await shown.goto(`${base}/torvanem.htm`);
      assert.doesNotMatch(await shown.locator('body').textContent(), /EVIL|666/, 'nothing was stored');

      // A password in the address is refused before it is looked at.
      const address = await shown.goto(`${base}/calc?${new URLSearchParams({ user: contributor.user, pass: contributor.pass, GO: 'Store Values' })}`);
      assert.equal(address.status(), 400);
      refusal = await refusalPage(shown);
      assert.match(refusal.text, /sent with the form only \(POST\)/);
      assert.ok(refusal.styled);
      await shootDevice(shown, 'refusal-address', device.width, { scripted: false });
      await followTheWayBack(shown);
      forgetRefusalReports([400, 403, 421]);

      // Wrong passwords, one after another: after a few the answer says how long to wait, and
      // the password is not even checked; a right one afterwards resets it all.
      const guesser = { user: `guesser.${device.name}@example.org`, name: 'Guesser', pass: 'right-one',
        type: `Guesses${device.name}` };
      assert.equal(await contributeOn(shown, { ...guesser, MODIFY: 'G1=1' }), 'SUCCESS!');
      let status = '';
      for (let attempt = 0; attempt < 12 && !/try again/.test(status); attempt++) {
        status = await contributeOn(shown, { ...guesser, pass: `wrong-${attempt}`, MODIFY: 'G1=2' });
      }
      assert.match(status, /^Too many wrong passwords (for guesser\.\w+@example\.org|from your address): try again in \d+ s$/);
      assert.match(await shown.locator('#status').getAttribute('class'), /\bfailed\b/);
      assert.ok(await shown.getByRole('link', { name: 'Back to the contribution form' }).isVisible());
      await shootDevice(shown, 'backoff', device.width);
      // The right password is held back too until the wait is over, then taken.
      for (let attempt = 0; attempt < 8; attempt++) {
        const wait = /try again in (\d+) s/.exec(status);
        if (!wait) break;
        await new Promise((resolve) => setTimeout(resolve, Number(wait[1]) * 1000 + 200));
        status = await contributeOn(shown, { ...guesser, MODIFY: 'G1=3' });
      }
      assert.equal(status, 'SUCCESS!');
      assert.equal(await contributeOn(shown, { ...guesser, pass: 'wrong-again', MODIFY: 'G1=4' }),
        `Invalid password for ${guesser.user}`, 'checked again at once');
      assert.equal(await contributeOn(shown, { ...guesser, MODIFY: 'G1=5' }), 'SUCCESS!', 'and reset once more');
    });
  } finally {
    other.server.close();
  }
});

// The web version in a real browser, as a student uses it: the index with its lists, a
// calculation and its memories, a second one built on a memory, a contribution and the
// contributed list; a calculation text holding markup must stay text. Every page is watched for
// dialogs, script errors and Content-Security-Policy violations. Started by run.sh, which serves
// the program at TORVANE_URL from the home TORVANE_HOME.

import { after, before, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { chromium } from 'playwright-core';

const base = process.env.TORVANE_URL;
const screenshots = process.env.TORVANE_SCREENSHOTS;
const widths = { 1280: 900, 360: 780 }; // width: height of the first screen

let browser;
let page;
const problems = []; // dialogs, page errors and policy violations, on any page or frame

before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.TORVANE_CHROMIUM,
    headless: true,
    // Nothing but the page itself: this machine's network is closed.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  const context = await browser.newContext({ viewport: { width: 1280, height: widths[1280] } });
  // Reports violations the console might word differently; runs before the page's own script.
  await context.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      console.error(`CSP violation: ${event.violatedDirective} blocked ${event.blockedURI}`);
    });
  });
  page = await context.newPage();
  page.on('dialog', async (dialog) => {
    problems.push(`dialog "${dialog.message()}" on ${page.url()}`);
    await dialog.dismiss();
  });
  page.on('pageerror', (error) => problems.push(`script error on ${page.url()}: ${error.message}`));
  page.on('console', (message) => {
    const text = message.text();
    if (/Content.Security.Policy|CSP violation/i.test(text) || message.type() === 'error') {
      problems.push(`console ${message.type()} on ${page.url()}: ${text}`);
    }
  });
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

// Full-page screenshots at desktop and phone width; the page is left at desktop width.
async function shoot(name) {
  for (const width of [1280, 360]) {
    await page.setViewportSize({ width, height: widths[width] });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    const file = path.join(screenshots, `web-${name}-${width}.png`);
    await page.screenshot({ path: file, fullPage: true });
  }
  await page.setViewportSize({ width: 1280, height: widths[1280] });
}

// The memory lines of an answer page, newest first: [{ name, value, formula }].
async function memories() {
  return page.locator('.memlist input[name^="M"]').evaluateAll((boxes) =>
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
async function send(button) {
  await Promise.all([
    page.waitForEvent('framenavigated', (frame) => frame === page.mainFrame()),
    button.click(),
  ]);
  await page.waitForLoadState('load');
  assert.equal(page.url(), `${base}/calc`);
}

async function calculate(entry) {
  await page.locator('#CALC').fill(entry);
  await send(page.getByRole('button', { name: 'Calculate' }));
}

test('a constant or a help example picked in the frame goes into the entry line', async () => {
  await page.goto(`${base}/`);
  await shoot('index');
  await page.locator('.refs').getByRole('link', { name: 'Physical', exact: true }).click();
  const frame = page.frameLocator('iframe[name="ZOLMT_list"]');
  const avogadro = frame.locator('input[onclick*="|NA\'"]');
  await frame.locator('label.entries-item', { has: avogadro }).click();
  assert.equal(await page.locator('#CALC').inputValue(), '<NA>');

  // An example of the help page, shown in the same frame, replaces the whole entry line.
  await page.locator('header.banner').getByRole('link', { name: 'Help' }).click();
  await frame.locator('code.try', { hasText: 'CuSO4.5H2O' }).first().click();
  assert.equal(await page.locator('#CALC').inputValue(), 'CuSO4.5H2O');
  assertNoProblems();
});

test('a calculation answers with its memories, and the next one uses them', async () => {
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

// What a visitor sends comes back in the answer page; none of it may become markup. (The policy
// allows inline event handlers, which the list pages use, so an injected onerror would run.)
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

// The page's own words in the game's language, on a phone upright: the game
// switched to German by taps (the title, Options, Language, German), every
// text of the page that was English before is German after it, shown or not
// (the keys' help, the records' controls the title does not show), the
// page's language says so, and no English word shows. Run by check-phone.js.
'use strict';
const lib = require('./phone-lib');

// Names and signs both languages share.
const SHARED = new Set(['Pelmora', 'START', 'SELECT', 'Pause', '4x', '1x']);
const ENGLISH = /\b(the|and|of|to|is|Tap|Back|Raise|Scores|Save|Open|Watch|Leave)\b/;

// The text of every element of the page's own that holds words itself.
function pageTexts() {
  const texts = [];
  for (const el of document.body.querySelectorAll('*')) {
    if (el.closest('script, style')) continue;
    const own = [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.data.trim());
    if (own) texts.push(el.textContent.replace(/\s+/g, ' ').trim());
  }
  return {texts, shown: document.body.innerText, lang: document.documentElement.lang};
}

async function germanByTaps(context, url, {fail, note}) {
  const page = await lib.newPage(context, {...lib.PHONE, width: lib.PHONES[0].width,
                                           height: lib.PHONES[0].height}, 'german');
  await page.goto(url);
  await lib.firstFrame(page);
  await lib.inputOpen(page);
  const english = await page.evaluate(pageTexts);
  for (const [x, y] of [[160, 120], [60, 77], [60, 31], [60, 54]]) await lib.tapGame(page, x, y);
  await page.waitForFunction(() => window.pelmora.settings.language === 2,
                             {timeout: 10000, polling: 50});
  const german = await page.evaluate(pageTexts);
  const kept = new Set(english.texts.filter((t) => /[a-z]{2}/i.test(t) && !SHARED.has(t)));
  const left = german.texts.filter((t) => kept.has(t));
  if (left.length) fail(`german: still English: ${JSON.stringify(left)}`);
  const shown = german.shown.split('\n').filter((line) => ENGLISH.test(line));
  if (shown.length) fail(`german: English words show: ${JSON.stringify(shown)}`);
  if (german.lang !== 'de') fail(`german: the page's language is ${german.lang}`);
  if (english.lang !== 'en') fail(`german: the page's language before the switch: ${english.lang}`);
  note(`german: ${kept.size} English texts, ${left.length} left after the switch by taps`);
  await page.close();
}

module.exports = {germanByTaps};

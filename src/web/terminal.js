"use strict";

// A terminal's worth of behaviour over the transcript: the story's bytes are decoded as UTF-8
// across writes and shown at most once a frame, however many writes come in between, so a long
// text costs one layout rather than one a write. A line the player enters is echoed where the
// cursor stood, as the story receives it (UTF-8, so a lone surrogate is U+FFFD in both), and
// handed to the story when it reads, or kept until then if typed ahead. A line entered before
// the story first asks for one is echoed when the story takes it, after the prompt it answers.
// The echo is hidden from screen readers: the player has just typed it, and hears it once.
//
// A wait for a numbered choice tells the page the two options, as the story's question names
// them: "Press 1 to <first> or 2 to <second>" on the last line of the story's own output with any
// text on it, with no full stop after the second. A question worded otherwise names none.
//
// A run of more than `longRun` characters with no blank in it (a word of megabytes, pasted) shows
// its first and last `shownOfLongRun`, and how many lie between: laying out megabytes of one word
// would take the page many times what the program takes to tell it. What lies between is in the
// transcript all the same, hidden, so its text, Save and a copy (see page.js) hold every
// character.
//
// A line the player enters reaches the story or ends it: should anything go wrong on the way
// (echoing a line too large for the page, say), `failed` rejects with that error, for the page to
// end the story and say why, rather than leave it waiting for a line that never comes. The
// story's wait is not failed itself: the program cannot take an error from it.
const longRun = 16384;
const shownOfLongRun = 2048;
// How much of a line's end is kept to find a question in: more than any question, and no copy
// of a word of megabytes.
const questionAtMost = 256;

// The two options a question names at the end of its line; none where it names none.
function optionsOf(line) {
  const opening = "Press 1 to ";
  const between = " or 2 to ";
  const start = line.lastIndexOf(opening);
  const asked = start < 0 ? "" : line.slice(start + opening.length);
  const split = asked.indexOf(between);
  if (split < 0) {
    return [];
  }
  const second = asked.slice(split + between.length);
  return [asked.slice(0, split), second.endsWith(".") ? second.slice(0, -1) : second];
}

// The characters that end a run: JavaScript's white space and line terminators, as \s matches.
const blanks = new Set([0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x20, 0xa0, 0x1680, 0x2000, 0x2001, 0x2002,
                        0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200a, 0x2028,
                        0x2029, 0x202f, 0x205f, 0x3000, 0xfeff]);

// Where the runs of more than `longRun` characters with no blank in them start and end, in one
// pass over the text: a regular expression over a word of megabytes can run out of stack.
function longRunsIn(text) {
  const runs = [];
  let start = 0;
  for (let at = 0; at <= text.length; at++) {
    if (at === text.length || blanks.has(text.charCodeAt(at))) {
      if (at - start > longRun) {
        runs.push([start, at]);
      }
      start = at + 1;
    }
  }
  return runs;
}

// The nodes that show `text`: the text itself, but for its long runs.
function shown(text) {
  const nodes = [];
  let from = 0;
  for (const [start, end] of longRunsIn(text)) {
    const hidden = document.createElement("span");
    hidden.hidden = true;
    hidden.textContent = text.slice(start + shownOfLongRun, end - shownOfLongRun);
    const elided = document.createElement("span");
    elided.className = "elided";
    elided.setAttribute("data-more",
                        `${hidden.textContent.length.toLocaleString("en")} more characters`);
    elided.append(hidden);
    nodes.push(text.slice(from, start + shownOfLongRun), elided,
               text.slice(end - shownOfLongRun, end));
    from = end;
  }
  nodes.push(text.slice(from));
  return nodes.filter((node) => node !== "");
}

class Terminal {
  constructor(element, onWait, firstScreen = "") {
    this.element = element;
    this.onWait = onWait;
    this.firstScreen = firstScreen;
    this.matched = 0;
    this.decoder = new TextDecoder("utf-8");
    this.pending = "";
    this.frame = 0;
    this.lines = [];
    this.reader = null;
    this.failure = null;
    this.failed = new Promise((_, reject) => { this.rejectFailed = reject; });
    this.failed.catch(() => {});  // for whoever awaits it
    this.asked = false;
    this.line = "";
    this.askedOn = "";
  }

  show(bytes) {
    this.showText(this.decoder.decode(bytes, { stream: true }));
  }

  // The page shows the program's first screen before the program runs: written again, that
  // text is not shown twice. (Should the program write anything else, the page's copy goes.)
  showText(text) {
    this.note(text);
    if (this.matched < this.firstScreen.length) {
      const rest = this.firstScreen.slice(this.matched);
      if (rest.startsWith(text) || text.startsWith(rest)) {
        const same = Math.min(text.length, rest.length);
        this.matched += same;
        text = text.slice(same);
      } else {
        this.keepWhatMatched();
      }
    }
    this.pending += text;
    if (this.frame === 0) {
      this.frame = requestAnimationFrame(() => this.flush());
    }
  }

  // Keeps the end of the line being written, and of the last line with text on it: the question
  // a choice is asked on.
  note(text) {
    const lines = text.split("\n");
    lines.forEach((piece, at) => {
      this.line = (this.line + piece.slice(-questionAtMost)).slice(-questionAtMost);
      if (/\S/.test(this.line)) {
        this.askedOn = this.line;
      }
      if (at < lines.length - 1) {
        this.line = "";
      }
    });
  }

  enter(line) {
    try {
      const bytes = new TextEncoder().encode(line + "\n");
      if (this.reader) {
        this.echo(bytes);
        const reader = this.reader;
        this.reader = null;
        reader.resolve(bytes);
      } else {
        if (this.asked) {
          this.echo(bytes);
        }
        this.lines.push({ bytes, echoed: this.asked });
      }
    } catch (error) {
      this.fail(error);
    }
  }

  // Gives up the story: nothing more is handed to it, and `failed` tells why.
  fail(error) {
    if (!this.failure) {
      this.failure = error;
      this.reader = null;
      this.rejectFailed(error);
    }
  }

  echo(bytes) {
    this.flush();
    const echo = document.createElement("span");
    echo.setAttribute("aria-hidden", "true");
    echo.append(...shown(new TextDecoder("utf-8").decode(bytes)));
    this.element.append(echo);
    this.element.scrollTop = this.element.scrollHeight;
  }

  // How many bytes of the lines typed ahead are shown already: the story counts them as typed
  // before what it writes next.
  ahead() {
    return this.lines.reduce((sum, line) => sum + (line.echoed ? line.bytes.length : 0), 0);
  }

  // The next line, as UTF-8 bytes ending with a line break, answering what the story waits for
  // ("word", "choice" or "pause"). The story waits for it, so what it wrote so far is shown now;
  // the page is told what the story waits for, and a choice's options.
  nextLine(awaited) {
    if (this.failure) {
      return new Promise(() => {});  // the page has ended the story
    }
    try {
      if (this.matched < this.firstScreen.length) {
        this.keepWhatMatched();
      }
      this.flush();
      this.asked = true;
      if (this.lines.length > 0) {
        const line = this.lines.shift();
        if (!line.echoed) {
          this.echo(line.bytes);
        }
        return Promise.resolve(line.bytes);
      }
      this.onWait(awaited, awaited === "choice" ? optionsOf(this.askedOn) : []);
      return new Promise((resolve) => { this.reader = { resolve }; });
    } catch (error) {
      this.fail(error);
      return new Promise(() => {});
    }
  }

  finish() {
    this.pending += this.decoder.decode();
    this.flush();
  }

  flush() {
    cancelAnimationFrame(this.frame);
    this.frame = 0;
    if (this.pending.length > 0) {
      this.element.append(...shown(this.pending));
      this.pending = "";
      this.element.scrollTop = this.element.scrollHeight;
    }
  }

  keepWhatMatched() {
    this.element.textContent = this.firstScreen.slice(0, this.matched);
    this.firstScreen = "";
    this.matched = 0;
  }
}

// Loaded by node for its tests; in the page, a global like the page's other scripts' names.
if (typeof module === "object") {
  module.exports = { Terminal };
}

"use strict";

// A terminal's worth of behaviour over the transcript: the story's bytes are decoded as UTF-8
// across writes and shown at most once a frame, however many writes come in between, so a long
// text costs one layout rather than one a write. A line the player enters is echoed where the
// cursor stood, as the story receives it (UTF-8, so a lone surrogate is U+FFFD in both), and
// handed to the story when it reads, or kept until then if typed ahead. A line entered before
// the story first asks for one is echoed when the story takes it, after the prompt it answers.
// The echo is hidden from screen readers: the player has just typed it, and hears it once.
//
// A run of more than `longRun` characters with no blank in it (a word of megabytes, pasted) shows
// its first and last `shownOfLongRun`, and how many lie between: laying out megabytes of one word
// would take the page many times what the program takes to tell it. What lies between is in the
// transcript all the same, hidden, so its text, and Save, hold every character.
const longRun = 16384;
const shownOfLongRun = 2048;
const longRuns = new RegExp(`\\S{${longRun + 1},}`, "g");

// The nodes that show `text`: the text itself, but for its long runs.
function shown(text) {
  const nodes = [];
  let from = 0;
  for (const run of text.matchAll(longRuns)) {
    const hidden = document.createElement("span");
    hidden.hidden = true;
    hidden.textContent = run[0].slice(shownOfLongRun, -shownOfLongRun);
    const elided = document.createElement("span");
    elided.className = "elided";
    elided.setAttribute("data-more",
                        `${hidden.textContent.length.toLocaleString("en")} more characters`);
    elided.append(hidden);
    nodes.push(text.slice(from, run.index) + run[0].slice(0, shownOfLongRun), elided,
               run[0].slice(-shownOfLongRun));
    from = run.index + run[0].length;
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
    this.asked = false;
    this.tail = firstScreen.slice(-200);
  }

  show(bytes) {
    this.showText(this.decoder.decode(bytes, { stream: true }));
  }

  // The page shows the program's first screen before the program runs: written again, that
  // text is not shown twice. (Should the program write anything else, the page's copy goes.)
  showText(text) {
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

  enter(line) {
    const bytes = new TextEncoder().encode(line + "\n");
    if (this.reader) {
      const reader = this.reader;
      this.reader = null;
      this.echo(bytes);
      reader(bytes);
    } else {
      if (this.asked) {
        this.echo(bytes);
      }
      this.lines.push({ bytes, echoed: this.asked });
    }
  }

  echo(bytes) {
    this.flush();
    const echo = document.createElement("span");
    echo.setAttribute("aria-hidden", "true");
    echo.append(...shown(new TextDecoder("utf-8").decode(bytes)));
    this.element.append(echo);
    this.remember(echo.textContent);
    this.element.scrollTop = this.element.scrollHeight;
  }

  // How many bytes of the lines typed ahead are shown already: the story counts them as typed
  // before what it writes next.
  ahead() {
    return this.lines.reduce((sum, line) => sum + (line.echoed ? line.bytes.length : 0), 0);
  }

  // The next line, as UTF-8 bytes ending with a line break, answering what the story waits for
  // ("word", "choice" or "pause"). The story waits for it, so what it wrote so far is shown now;
  // the page is told what the story waits for, and the last line shown, which asks for it.
  nextLine(awaited) {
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
    this.onWait(awaited, this.tail.split("\n").findLast((line) => line.trim() !== "") ?? "");
    return new Promise((resolve) => { this.reader = resolve; });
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
      this.remember(this.pending);
      this.pending = "";
      this.element.scrollTop = this.element.scrollHeight;
    }
  }

  keepWhatMatched() {
    this.element.textContent = this.firstScreen.slice(0, this.matched);
    this.tail = this.element.textContent.slice(-200);
    this.firstScreen = "";
    this.matched = 0;
  }

  // The end of what is shown, enough for the question a wait answers.
  remember(text) {
    this.tail = (this.tail + text.slice(-200)).slice(-200);
  }
}

// Loaded by node for its tests; in the page, a global like the page's other scripts' names.
if (typeof module === "object") {
  module.exports = { Terminal };
}

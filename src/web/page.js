"use strict";
storyStarted = true;  // early.js waits for this, or says the page is damaged

const transcript = document.getElementById("transcript");
const typing = document.getElementById("typing");
const answer = document.getElementById("answer");
const enterButton = document.getElementById("enter");
const choices = document.getElementById("choices");
const status = document.getElementById("status");
const hint = document.getElementById("hint");
const again = document.getElementById("again");
const save = document.getElementById("save");
let terminal = null;
// What the page showed before any script ran: the first story's first screen.
let firstScreen = transcript.textContent;

// The transcript keeps its latest line in view when its room changes: when Play again shows up
// below it, or the screen turns, or a keyboard takes part of it.
new ResizeObserver(() => { transcript.scrollTop = transcript.scrollHeight; }).observe(transcript);

// Where the browser does not shrink the page for an on-screen keyboard, the page fits itself to
// what is visible. Zoomed in, it keeps its size.
if (window.visualViewport) {
  const fit = () => {
    if (visualViewport.scale <= 1) {
      document.documentElement.style.setProperty("--visible-height", `${visualViewport.height}px`);
    }
  };
  visualViewport.addEventListener("resize", fit);
  fit();
}

// A press answers its own question only. The next wait's controls stand where the last ones
// stood (the next question's buttons, the pause's Continue, Enter), so the second click of a
// double click, or of a double tap, would land on one and answer that wait too: a press by
// mouse, pen or touch within a double click's time of the press that answered answers nothing.
// A key (a click with no pointer, whose detail is 0) always answers.
const doubleClickTime = 500;
let lastClickAnswered = -Infinity;
function clickAnswers(event) {
  if (event.detail === 0) {
    return true;
  }
  if (event.timeStamp - lastClickAnswered < doubleClickTime) {
    return false;
  }
  lastClickAnswered = event.timeStamp;
  return true;
}

// What a wait answers, as the program tells it: a word, a numbered choice, or the pause. A
// numbered choice gets a button for each number, named after its option as its question names
// it; a button answers as if typed, and leaves the field (and a phone's
// keyboard) alone. At the pause, Enter says that it continues. A button pressed hands the focus
// on to the next wait's first button, so taps or keys can carry on from one to the next.
function awaiting(awaited, [first = "", second = ""]) {
  const options = awaited === "choice" ? [["1", first], ["2", second]] : [];
  const handOn = choices.contains(document.activeElement) ||
                 document.activeElement === document.body;
  choices.replaceChildren(...options.map(([number, words]) => {
    const button = document.createElement("button");
    button.type = "button";
    const label = document.createElement("span");
    label.className = "words";
    label.textContent = words ? ` ${words}` : "";
    button.append(number, label);
    button.addEventListener("click", (event) => {
      if (clickAnswers(event)) {
        answerWith(number);
      }
    });
    return button;
  }));
  enterButton.textContent = awaited === "pause" ? "Continue" : "Enter";
  // The buttons take room from the transcript: its latest line, the question, stays in view.
  transcript.scrollTop = transcript.scrollHeight;
  if (handOn) {
    (choices.firstElementChild ?? enterButton).focus();
  }
}

// The hint folds away at the first answer, leaving the room to the story.
function answerWith(line) {
  if (terminal) {
    hint.open = false;
    choices.replaceChildren();
    enterButton.textContent = "Enter";
    terminal.enter(line);
  }
}

// While a story plays, the field takes the player's lines. When it ends, the answer row goes,
// and focus goes to the notice that says so: Enter or Space there does nothing, so keys pressed
// again or held leave the finished story as it is. Play again and Save come next. A story that
// could not start leaves nothing but the notice and Play again: no transcript with a prompt
// nobody can answer, no help about a field that is gone, nothing to save.
function ready(playing, started = true) {
  typing.hidden = !playing;
  answer.disabled = !playing;
  enterButton.disabled = !playing;
  transcript.hidden = !started;
  hint.hidden = !started;
  again.hidden = playing;
  save.hidden = playing || !started;
  transcript.scrollTop = transcript.scrollHeight;
  (playing ? answer : status).focus();
}

// A fresh instance of the program, talking through the terminal. Whatever stops it from
// starting (no WebAssembly, a page file whose program is damaged, a compile or an instantiation
// that fails, no memory for it) ends in a StartFailure: the instantiation's failure too, which
// Emscripten would leave pending. The sentence names what is missing, where the browser tells
// it; a program the browser cannot compile was damaged on its way.
async function startStory(current) {
  const failed = (error) => new StartFailure(error instanceof RangeError
    ? "This browser could not start the story: it ran out of memory."
    : typeof WebAssembly === "object" && error instanceof WebAssembly.CompileError ? damagedPage
    : "This browser could not start the story: WebAssembly is not available here, or is " +
      "turned off, or memory ran out.");
  let compiled;
  try {
    heroModule ??= compileStory();
    compiled = await heroModule;
  } catch (error) {
    heroModule = null;  // compiled again for the next story
    throw error instanceof StartFailure ? error : failed(error);
  }
  let notInstantiated;
  const instantiateFailed = new Promise((_, reject) => { notInstantiated = reject; });
  try {
    return await Promise.race([instantiateFailed, createHero({
      heroShow: (bytes) => current.show(bytes),
      heroNextLine: (awaited) => current.nextLine(awaited),
      heroAhead: () => current.ahead(),
      print: (line) => current.showText(line + "\n"),
      printErr: (line) => current.showText(line + "\n"),
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(compiled, imports).then((instance) => {
          performance.mark("hero-instantiated");
          receive(instance);
        }, notInstantiated);
        return {};
      },
    })]);
  } catch (error) {
    throw failed(error);  // the program's own script did not run here, or could not start it
  }
}

// One run of the story, in a fresh instance of the program: nothing carries over. A run asked
// for while one is playing is not started.
async function play() {
  if (terminal) {
    return;
  }
  const current = new Terminal(transcript, awaiting, firstScreen);
  terminal = current;
  if (!firstScreen) {
    transcript.replaceChildren();
  }
  firstScreen = "";
  for (const line of earlyLines.splice(0)) {
    current.enter(line);
  }
  status.textContent = "";
  ready(true);
  let ending;
  let started = true;
  performance.mark("hero-started");
  try {
    const story = await startStory(current);
    const code = await Promise.race([
      story.ccall("main", "number", ["number", "number"], [0, 0], { async: true }),
      current.failed]);
    ending = code === 0 ? "The story has ended." : `The story stopped (status ${code}).`;
  } catch (error) {
    started = !(error instanceof StartFailure);
    ending = started ? "The story stopped unexpectedly: " + error : error.message;
  }
  current.finish();
  terminal = null;
  choices.replaceChildren();
  if (!started) {
    transcript.replaceChildren();
  }
  status.textContent = ending;
  ready(false, started);
}

// A line typed in the field keeps the field's focus for the next; Enter pressed with the field
// empty (the pause's Continue, tapped) leaves it, and a phone's keyboard, alone.
document.removeEventListener("submit", keepEarlyLine);
typing.addEventListener("submit", (event) => {
  event.preventDefault();
  const typed = document.activeElement === answer || answer.value !== "";
  answerWith(answer.value);
  answer.value = "";
  if (typed) {
    answer.focus();
  }
});
// Enter sends the field's line: a press too soon after the one that answered sends nothing.
enterButton.addEventListener("click", (event) => {
  if (!clickAnswers(event)) {
    event.preventDefault();
  }
});
again.addEventListener("click", play);

// Enter held down on Play again repeats into the field once the new story gives it the focus:
// only an Enter that went down in the field answers there.
let enterWentDownHere = false;
answer.addEventListener("keydown", (event) => {
  if (event.key === "Enter") {
    enterWentDownHere ||= !event.repeat;
    if (!enterWentDownHere) {
      event.preventDefault();
    }
  }
});
for (const ends of ["keyup", "blur"]) {
  answer.addEventListener(ends, () => { enterWentDownHere = false; });
}

// A copy of the transcript holds every character it shows, the hidden middle of a long run
// included, which the browser's own copy leaves out.
document.addEventListener("copy", (event) => {
  const selection = document.getSelection();
  if (selection.rangeCount === 0 || !selection.getRangeAt(0).intersectsNode(transcript)) {
    return;
  }
  let text = "";
  for (let i = 0; i < selection.rangeCount; i++) {
    text += selection.getRangeAt(i).cloneContents().textContent;
  }
  event.clipboardData.setData("text/plain", text);
  event.preventDefault();
});

// The whole transcript, as shown, in a text file the browser saves: made here, fetched from
// nowhere.
let saved = "";
save.addEventListener("click", () => {
  URL.revokeObjectURL(saved);
  const text = new Blob([transcript.textContent], { type: "text/plain;charset=utf-8" });
  saved = URL.createObjectURL(text);
  const link = document.createElement("a");
  link.href = saved;
  link.download = "hero-story.txt";
  link.click();
});
play();

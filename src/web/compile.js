"use strict";
// The WebAssembly, unpacked (base64, then gzip) and compiled once for every story played. It
// comes right after what the page shows, so that it compiles while the rest loads; should that
// fail, the next story tries again. The performance marks (hero-...) show where the time to the
// first prompt goes (bench/web.js).
async function compileStory() {
  performance.mark("hero-parsed");
  // A current browser may have WebAssembly turned off (a locked-down mode, a policy); only a
  // browser without DecompressionStream is surely too old.
  if (typeof WebAssembly !== "object") {
    throw new StartFailure(
      "This browser could not start the story: WebAssembly is not available here, or is turned off.");
  }
  if (typeof DecompressionStream !== "function") {
    throw new StartFailure("This browser could not start the story: it is too old for it.");
  }
  // Bytes that are no base64, or no gzip, or whose check fails: the page file was cut short
  // or changed on its way. (Memory running out on the way is the browser's, told as such.)
  let wasm;
  try {
    const text = atob(document.getElementById("hero-wasm").text);
    const packed = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) {
      packed[i] = text.charCodeAt(i);
    }
    const bytes = new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"));
    wasm = await new Response(bytes).arrayBuffer();
  } catch (error) {
    throw error instanceof RangeError ? error : new StartFailure(damagedPage);
  }
  performance.mark("hero-decoded");
  const compiled = await WebAssembly.compile(wasm);
  performance.mark("hero-compiled");
  return compiled;
}

// Why the story could not start, in a sentence for the player (damagedPage: early.js).
class StartFailure extends Error {}

let heroModule = compileStory();
heroModule.catch(() => {});  // told when a story starts

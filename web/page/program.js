// Loads the game's WebAssembly module with the page's calls as its imports and hands back
// its entries. The calls that wait for the player (the dialogs) suspend the module's stack
// until the player answers (JavaScript promise integration); every entry that can reach one
// runs on a stack of its own, so an entry called while a dialog waits (the computer's timer)
// can open another dialog on top, and the two return innermost first.

// What the module's few C library calls get: nothing is written anywhere.
const WASI_NO_SYSTEM_CALL = 52;  // ENOSYS

export function canRunProgram() {
  return typeof WebAssembly === 'object' && typeof WebAssembly.Suspending === 'function' &&
      typeof WebAssembly.promising === 'function';
}

async function instantiate(url, imports) {
  const response = fetch(url);
  if (WebAssembly.instantiateStreaming) {
    try {
      return (await WebAssembly.instantiateStreaming(response, imports)).instance;
    } catch (error) {
      // A server that sends the module with another MIME type: compile from the bytes.
      if (!(error instanceof TypeError)) throw error;
    }
  }
  const bytes = await (await fetch(url)).arrayBuffer();
  return (await WebAssembly.instantiate(bytes, imports)).instance;
}

// calls: the page's side of every import, in the page's own terms (strings, not pointers).
export async function loadProgram(url, calls) {
  let memory = null;
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();

  const text = (pointer) => {
    const bytes = new Uint8Array(memory.buffer, pointer);
    return decoder.decode(bytes.subarray(0, bytes.indexOf(0)));
  };
  const waiting = (call) => new WebAssembly.Suspending(call);

  const page = {
    run_dialog: waiting(async (id) => calls.runDialog(text(id))),
    run_message: waiting(async (title, body) => calls.runMessage(text(title), text(body))),
    run_question: waiting(async (title, body) => calls.runQuestion(text(title), text(body))),
    is_checked: (id) => (calls.isChecked(text(id)) ? 1 : 0),
    set_text: (id, value) => calls.setText(text(id), text(value)),
    start_timer: (interval) => calls.startTimer(interval),
    stop_timer: () => calls.stopTimer(),
    set_board_area: (width, height) => calls.setBoardArea(width, height),
    show_picture: (pixels, width, height) => calls.showPicture(
        new Uint8ClampedArray(memory.buffer, pixels, width * height * 4), width, height),
    fill_rect: (left, top, width, height, colour) =>
        calls.fillRect(left, top, width, height, colour),
    place_square: (index, column, row, left, top, width, height) =>
        calls.placeSquare(index, column, row, left, top, width, height),
    name_square: (index, name) => calls.nameSquare(index, text(name)),
    focus_square: (index, takeFocus) => calls.focusSquare(index, takeFocus !== 0),
    announce: (value) => calls.announce(text(value)),
    end_program: () => calls.endProgram(),
    report_start_failure: (value) => calls.reportStartFailure(text(value)),
  };
  const unavailable = () => WASI_NO_SYSTEM_CALL;
  const wasi = {fd_close: unavailable, fd_seek: unavailable, fd_write: unavailable};

  const instance = await instantiate(url, {page, wasi_snapshot_preview1: wasi});
  const entries = instance.exports;
  memory = entries.memory;
  entries._initialize();

  // An entry that fails shows its error in the console; the page goes on.
  const onStack = (entry) => {
    const promising = WebAssembly.promising(entry);
    return (...args) => promising(...args).catch((error) => console.error(error));
  };
  const inputBuffer = entries.page_input_buffer();
  const inputCapacity = entries.page_input_capacity();

  return {
    startProgram: entries.start_program,
    boardResize: entries.on_board_resize,
    boardFocus: (hasFocus) => entries.on_board_focus(hasFocus ? 1 : 0),
    boardPress: onStack(entries.on_board_press),
    boardKey: onStack(entries.on_board_key),
    computerTimer: onStack(entries.on_computer_timer),
    gameStart: onStack(entries.on_game_start),
    gameExit: onStack(entries.on_game_exit),
    helpAbout: onStack(entries.on_help_about),
    // Whether the key of this name is the board's: then the program has it, and the caller
    // calls boardKey at once, before the name can change.
    isBoardKey(name) {
      const bytes = new Uint8Array(memory.buffer, inputBuffer, inputCapacity);
      const {written} = encoder.encodeInto(name, bytes.subarray(0, inputCapacity - 1));
      bytes[written] = 0;
      return entries.is_board_key() !== 0;
    },
  };
}

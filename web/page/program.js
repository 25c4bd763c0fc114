// Loads the game's WebAssembly module with the page's calls as its imports and hands back
// its entries. The calls that wait for the player (the dialogs) suspend the call into the
// module until the player answers, by Binaryen's Asyncify, which the build applied to the
// module: the waiting import starts an unwind, the module's functions save their frames into
// an area of the program's buffer and return, and the answer rewinds the same entry, which
// comes back to the import; the import then returns the answer. An entry called while a
// dialog waits (the computer's timer) can open another dialog on top; the waiting calls
// resume innermost first, as nested modal loops return.

// What the module's few C library calls get: nothing is written anywhere.
const WASI_NO_SYSTEM_CALL = 52;  // ENOSYS

// An Asyncify area starts with two 32-bit words: where the next saved byte goes, and the
// area's end; the saved frames follow.
const AREA_HEADER_BYTES = 8;
const AREA_ALIGNMENT = 8;
const ASYNCIFY_UNWINDING = 1;
const ASYNCIFY_REWINDING = 2;

// The calls into the module that may wait for the player: each waiting call keeps an area of
// the buffer, the later ones after the earlier ones, and only the innermost resumes.
function waitingCalls(entries, memory) {
  const start = entries.suspended_calls_buffer();
  const end = start + entries.suspended_calls_capacity();
  const waiting = [];  // oldest first
  const running = [];  // on the JavaScript stack now, innermost last
  let rewinding = null;

  const words = () => new Int32Array(memory.buffer);

  function resumeAnswered() {
    while (waiting.length > 0 && waiting[waiting.length - 1].answered) {
      const call = waiting.pop();
      call.answered = false;
      rewinding = call;
      entries.asyncify_start_rewind(call.area);
      enter(call);
    }
  }

  function enter(call) {
    running.push(call);
    try {
      call.entry(...call.args);
    } catch (error) {
      // The module is left as it is between calls, and the page goes on.
      if (entries.asyncify_get_state() === ASYNCIFY_UNWINDING) entries.asyncify_stop_unwind();
      if (entries.asyncify_get_state() === ASYNCIFY_REWINDING) entries.asyncify_stop_rewind();
      call.dialog = null;
      console.error(error);
      return;
    } finally {
      running.pop();
      rewinding = null;
    }
    if (!call.dialog) return;
    // The call unwound: it waits, its frames in the area they filled.
    entries.asyncify_stop_unwind();
    call.areaEnd = Math.ceil(words()[call.area >> 2] / AREA_ALIGNMENT) * AREA_ALIGNMENT;
    waiting.push(call);
    const dialog = call.dialog;
    call.dialog = null;
    dialog.then((answer) => {
      call.answer = answer;
      call.answered = true;
      resumeAnswered();
    });
  }

  return {
    // The import of a call that waits: opens the dialog and suspends the call, or, when the
    // call is being resumed, hands it the answer.
    wait(open) {
      const call = running[running.length - 1];
      if (!call) throw new Error('a dialog opened by an entry that cannot wait');
      if (call === rewinding) {
        entries.asyncify_stop_rewind();
        rewinding = null;
        return call.answer || 0;
      }
      call.dialog = Promise.resolve(open());
      call.area = waiting.length > 0 ? waiting[waiting.length - 1].areaEnd : start;
      const header = words();
      header[call.area >> 2] = call.area + AREA_HEADER_BYTES;
      header[(call.area >> 2) + 1] = end;
      entries.asyncify_start_unwind(call.area);
      return 0;
    },
    // An entry that may wait for the player.
    entry(entry) {
      return (...args) => enter({entry, args, dialog: null, area: 0, areaEnd: 0, answer: 0,
        answered: false});
    },
  };
}

// compiled: the program's module, {file, module} as the page's first script fetched and
// compiled it; calls: the page's side of every import, in the page's own terms (strings, not
// pointers). An error that stops the program from loading names its file.
export async function loadProgram(compiled, calls) {
  let memory = null;
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();

  const text = (pointer) => {
    const bytes = new Uint8Array(memory.buffer, pointer);
    return decoder.decode(bytes.subarray(0, bytes.indexOf(0)));
  };
  let suspending = null;  // the waiting calls, once the module is there
  const waiting = (open) => (...args) => suspending.wait(() => open(...args));

  const page = {
    run_dialog: waiting((id) => calls.runDialog(text(id))),
    run_message: waiting((title, body) => calls.runMessage(text(title), text(body))),
    run_question: waiting((title, body) => calls.runQuestion(text(title), text(body))),
    is_checked: (id) => (calls.isChecked(text(id)) ? 1 : 0),
    set_text: (id, value) => calls.setText(text(id), text(value)),
    start_timer: (interval) => calls.startTimer(interval),
    stop_timer: () => calls.stopTimer(),
    set_board_area: (width, height) => calls.setBoardArea(width, height),
    set_board_grid: (left, top, right, bottom) => calls.setBoardGrid(left, top, right, bottom),
    show_picture: (pixels, width, height, left, top, right, bottom) => calls.showPicture(
        new Uint8ClampedArray(memory.buffer, pixels, width * height * 4), width, height,
        {left, top, right, bottom}),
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

  let instance = null;
  try {
    instance = await WebAssembly.instantiate(await compiled.module,
        {page, wasi_snapshot_preview1: wasi});
  } catch (error) {
    error.file = compiled.file;
    throw error;
  }
  const entries = instance.exports;
  memory = entries.memory;
  entries._initialize();

  suspending = waitingCalls(entries, memory);
  // An entry that fails shows its error in the console; the page goes on.
  const mayWait = (entry) => suspending.entry(entry);
  const inputBuffer = entries.page_input_buffer();
  const inputCapacity = entries.page_input_capacity();

  return {
    startProgram: entries.start_program,
    boardResize: entries.on_board_resize,
    boardFocus: (hasFocus) => entries.on_board_focus(hasFocus ? 1 : 0),
    boardPress: mayWait(entries.on_board_press),
    boardKey: mayWait(entries.on_board_key),
    computerTimer: mayWait(entries.on_computer_timer),
    gameStart: mayWait(entries.on_game_start),
    gameExit: mayWait(entries.on_game_exit),
    helpAbout: mayWait(entries.on_help_about),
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

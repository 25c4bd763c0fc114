// The page's entry: where the browser can run the game it loads the program and connects the
// board, the menu, the dialogs and the timer to it. A confirmed exit ends the program: the page
// then says that the game has ended and offers to start it again.

import {announce, createBoardAccessible, focusBoard, focusSquare, nameSquare, onCellActivated,
  placeSquare, setBoardAccessibleArea, showBoardAccessible} from './board_accessible.js';
import {connectBoardView, createBoardView, fillRect, setBoardArea, setBoardGrid, showPicture}
  from './board_view.js';
import {anyDialogOpen, isChecked, runDialog, runMessage, runQuestion, setText} from './dialogs.js';
import {createMenu} from './menu.js';
import {keepForOffline} from './offline.js';
import {loadProgram} from './program.js';
import {startTimer, stopTimer} from './timer.js';

const byId = (id) => document.getElementById(id);
let ended = false;

function showInstead(id) {
  byId('menu-bar').hidden = true;
  byId('client-area').hidden = true;
  byId(id).hidden = false;
  document.body.classList.add('without-game');
}

// The program's own sentence for a start that failed, in place of the game.
function reportStartFailure(sentence) {
  byId('start-failed').textContent = sentence;
  document.documentElement.setAttribute('data-cannot-start', 'start-failed');
  document.body.removeAttribute('role');
}

function endProgram() {
  ended = true;
  stopTimer();
  showInstead('ended');
  // What is left is a page to read: its sentence, and the button that starts the game again.
  document.body.removeAttribute('role');
  byId('restart').focus();
}

// The game cannot start: the page says which of its files it could not load.
function cannotLoad(file) {
  document.documentElement.setAttribute('data-cannot-start', 'not-loaded');
  byId('not-loaded-file').textContent = file;
  document.body.removeAttribute('role');
}

async function start() {
  // The page's first script has found that the game cannot start here, and said why.
  if (document.documentElement.hasAttribute('data-cannot-start')) return;
  keepForOffline('sw.js', byId('update'), byId('update-reload'));
  byId('restart').addEventListener('click', () => location.reload());
  createBoardView({
    clientArea: byId('client-area'),
    boardArea: byId('board-area'),
    canvas: byId('board-picture'),
    grid: byId('board'),
  });
  createBoardAccessible(byId('board'), byId('announcement'));

  let program = null;
  program = await loadProgram(window.compiledProgram, {
    runDialog,
    runMessage,
    runQuestion,
    isChecked,
    setText,
    startTimer: (interval) => startTimer(interval, program.computerTimer),
    stopTimer,
    setBoardArea(width, height) {
      setBoardAccessibleArea(width, height);
      setBoardArea(width, height);
    },
    setBoardGrid,
    showPicture,
    fillRect,
    placeSquare,
    nameSquare,
    focusSquare,
    announce,
    endProgram,
    reportStartFailure,
  });
  document.documentElement.setAttribute('data-started', '');
  program.startProgram();
  connectBoardView(program);
  onCellActivated(program.boardPress);
  // The board has the keyboard from the start, as a program's main window has: its grid comes
  // once the first picture has been shown.
  requestAnimationFrame(() => setTimeout(showBoardAccessible));
  createMenu(byId('menu-bar'), {
    'menu-game-start': program.gameStart,
    'menu-game-exit': program.gameExit,
    'menu-help-about': program.helpAbout,
  }, focusBoard, () => ended || anyDialogOpen());
}

start().catch((error) => {
  console.error(error);
  if (!document.documentElement.hasAttribute('data-started')) cannotLoad(error.file || '');
});

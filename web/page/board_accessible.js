// The board for assistive technology: a grid of 8 rows of 8 cells lying unseen over the
// squares, each named as the program names it, the cursor's cell the one the keyboard
// reaches the board on (and focused while the board has the focus), and what the program
// tells a screen reader (each move once, the words for what a sighted player sees happen)
// through a live region.

let grid = null;
let liveRegion = null;
const cells = [];
const rows = new Map();
let area = {width: 1, height: 1};

// board: the role="grid" element, empty until the program places its squares, and left out of
// the page until the board's first picture is on the screen (showBoardAccessible): laying out
// its 64 cells' names would hold that picture back; status: the live region.
export function createBoardAccessible(board, status) {
  grid = board;
  grid.hidden = true;
  liveRegion = status;
}

// The grid on the page, the cursor's cell with the keyboard's focus.
export function showBoardAccessible() {
  grid.hidden = false;
  focusBoard();
}

// The board area's size in board pixels, which the cells' places are fractions of.
export function setBoardAccessibleArea(width, height) {
  area = {width, height};
}

function rowElement(row) {
  if (!rows.has(row)) {
    const element = document.createElement('div');
    element.setAttribute('role', 'row');
    grid.append(element);
    rows.set(row, element);
  }
  return rows.get(row);
}

// The cell of the square in this column and row (1-8), made when first placed. Its place is
// in percentages of the board area, so the cells follow the board's size on the page.
export function placeSquare(index, column, row, left, top, width, height) {
  if (!cells[index]) {
    const cell = document.createElement('div');
    cell.setAttribute('role', 'gridcell');
    cell.id = `square-${column}-${row}`;
    cell.tabIndex = -1;
    rowElement(row).append(cell);
    cells[index] = cell;
  }
  const style = cells[index].style;
  style.left = `${(100 * left) / area.width}%`;
  style.top = `${(100 * top) / area.height}%`;
  style.width = `${(100 * width) / area.width}%`;
  style.height = `${(100 * height) / area.height}%`;
  cells[index].dataset.centre = `${left + width / 2},${top + height / 2}`;
}

export function nameSquare(index, name) {
  cells[index].textContent = name;
}

// One cell at a time is in the tab order: the cursor's.
export function focusSquare(index, takeFocus) {
  const cell = cells[index];
  if (cell.tabIndex !== 0) {
    for (const other of cells) other.tabIndex = -1;
    cell.tabIndex = 0;
  }
  if (takeFocus && document.activeElement !== cell) cell.focus({preventScroll: true});
}

export function focusBoard() {
  const cell = cells.find((candidate) => candidate.tabIndex === 0);
  if (cell && document.activeElement !== cell) cell.focus({preventScroll: true});
}

export function isOnBoard(element) {
  return element !== null && grid.contains(element);
}

// What the program tells goes out once the task that told it is done. A dialog that opens in
// the same task (the notice a move brings) takes it to say with its own text; otherwise it goes
// to the live region of the dialog on top, or the page's when none is open: under a modal
// dialog the rest of the page is inert and its live region unheard. Each text comes in a new
// element.
let pending = null;

function tell() {
  if (pending === null) return;
  const open = [...document.querySelectorAll('dialog[open]')];
  const region = open.length > 0 ? open[open.length - 1].querySelector('[role="status"]') :
      liveRegion;
  // A reader may take the same text given again for a repeated notice and drop it (Orca does);
  // with a no-break space in front, which it trims, the same words are new.
  const text = region.dataset.told === pending ? `\u00a0${pending}` : pending;
  const words = document.createElement('span');
  words.textContent = text;
  region.dataset.told = text;
  pending = null;
  region.replaceChildren(words);
}

export function announce(text) {
  if (pending === null) setTimeout(tell, 0);
  pending = pending === null ? text : `${pending} ${text}`;
}

// For a dialog opening now: what was told in this task and not said yet, or null.
export function takeAnnouncement() {
  const text = pending;
  pending = null;
  return text;
}

// A click that no pointer made (a screen reader's default action on a cell) plays the cell's
// square as a press on the centre of its disc box would.
export function onCellActivated(press) {
  grid.addEventListener('click', (event) => {
    const cell = event.target.closest('[role="gridcell"]');
    if (event.detail !== 0 || !cell) return;
    const [x, y] = cell.dataset.centre.split(',').map(Number);
    press(Math.floor(x), Math.floor(y));
  });
}

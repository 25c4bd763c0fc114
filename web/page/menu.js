// The menu bar: ゲーム(G) with 開始(S) and 終了(X), ヘルプ(H) with バージョン情報(A). Mouse and
// touch open a menu and choose an item; from the keyboard Alt+G and Alt+H open a menu, F10
// goes to the menu bar, the arrow keys move, Enter or Space chooses, the underlined letter
// chooses in an open menu, and Escape steps back. Choosing an item closes the menu and hands
// the keyboard back to the board before the command runs.

let bar = null;
let titles = [];
let commands = {};
let leaveMenus = () => {};
let openTitle = null;

const popupOf = (title) => document.getElementById(title.getAttribute('aria-controls'));
const itemsOf = (title) => [...popupOf(title).querySelectorAll('[role="menuitem"]')];
const isMnemonic = (element, event) => event.code === `Key${element.dataset.mnemonic.toUpperCase()}`;

function setTabStop(title) {
  for (const other of titles) other.tabIndex = other === title ? 0 : -1;
}

function closeMenu() {
  if (!openTitle) return;
  popupOf(openTitle).hidden = true;
  openTitle.setAttribute('aria-expanded', 'false');
  openTitle = null;
}

// withFocusOnItem: from the keyboard, the first item is selected at once.
function openMenu(title, withFocusOnItem) {
  if (openTitle !== title) closeMenu();
  openTitle = title;
  popupOf(title).hidden = false;
  title.setAttribute('aria-expanded', 'true');
  setTabStop(title);
  (withFocusOnItem ? itemsOf(title)[0] : title).focus();
}

function leave() {
  closeMenu();
  leaveMenus();
}

function choose(item) {
  const command = commands[item.id];
  leave();
  command();
}

function neighbour(title, step) {
  return titles[(titles.indexOf(title) + step + titles.length) % titles.length];
}

function onTitleKey(event, title) {
  const moves = {ArrowLeft: -1, ArrowRight: 1};
  if (event.key in moves) {
    const next = neighbour(title, moves[event.key]);
    if (openTitle) {
      openMenu(next, true);
    } else {
      setTabStop(next);
      next.focus();
    }
  } else if (event.key === 'ArrowDown') {
    openMenu(title, true);
  } else if (event.key === 'Escape') {
    leave();
  } else {
    const named = titles.find((candidate) => isMnemonic(candidate, event));
    if (!named) return;
    openMenu(named, true);
  }
  event.preventDefault();
}

function onItemKey(event, item) {
  const title = openTitle;
  const items = itemsOf(title);
  const at = items.indexOf(item);
  if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
    const step = event.key === 'ArrowDown' ? 1 : -1;
    items[(at + step + items.length) % items.length].focus();
  } else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
    openMenu(neighbour(title, event.key === 'ArrowRight' ? 1 : -1), true);
  } else if (event.key === 'Escape') {
    closeMenu();
    title.focus();
  } else if (event.key === 'Tab') {
    leave();
    return;
  } else {
    const named = items.find((candidate) => isMnemonic(candidate, event));
    if (!named) return;
    choose(named);
  }
  event.preventDefault();
}

function onBarKey(event) {
  if (event.altKey || event.ctrlKey || event.metaKey) return;
  const item = event.target.closest('[role="menu"] [role="menuitem"]');
  if (item) {
    onItemKey(event, item);
  } else if (titles.includes(event.target)) {
    onTitleKey(event, event.target);
  }
}

// Enter and Space on a title or an item arrive here as a click that no pointer made.
function onBarClick(event) {
  const item = event.target.closest('[role="menu"] [role="menuitem"]');
  if (item) {
    choose(item);
    return;
  }
  const title = event.target.closest('[aria-haspopup]');
  if (!title) return;
  if (openTitle === title) {
    leave();
  } else {
    openMenu(title, event.detail === 0);
  }
}

// With a menu open, pointing at the other title opens that one.
function onBarPointerOver(event) {
  const title = event.target.closest('[aria-haspopup]');
  if (openTitle && title && title !== openTitle) openMenu(title, false);
}

// Keys for the whole page; none while a dialog is open, which has the keyboard to itself, nor
// once the program has ended.
function onPageKey(event, keysElsewhere) {
  if (keysElsewhere()) return;
  if (event.altKey && !event.ctrlKey && !event.metaKey) {
    const title = titles.find((candidate) => isMnemonic(candidate, event));
    if (title) {
      event.preventDefault();
      openMenu(title, true);
    }
  } else if (event.key === 'F10' && !event.ctrlKey && !event.metaKey) {
    event.preventDefault();
    closeMenu();
    setTabStop(titles[0]);
    titles[0].focus();
  }
}

// menuCommands: the function of each item, by its element id. onLeave: where the keyboard
// goes when the menus are left. keysElsewhere: whether the page's keys are not the menu's
// now (a modal dialog has them, or the program has ended).
export function createMenu(menuBar, menuCommands, onLeave, keysElsewhere) {
  bar = menuBar;
  titles = [...bar.querySelectorAll('[aria-haspopup]')];
  commands = menuCommands;
  leaveMenus = onLeave;
  bar.addEventListener('keydown', onBarKey);
  bar.addEventListener('click', onBarClick);
  bar.addEventListener('pointerover', onBarPointerOver);
  document.addEventListener('keydown', (event) => onPageKey(event, keysElsewhere));
  // A press beside an open menu only closes it, as on the desktop: it plays nothing.
  document.addEventListener('pointerdown', (event) => {
    if (!openTitle || bar.contains(event.target)) return;
    closeMenu();
    event.stopPropagation();
    event.preventDefault();
  }, true);
}

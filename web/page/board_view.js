// The board on the page: the canvas that shows the program's picture pixel for pixel, laid
// out at the board area's own size (smaller only where the viewport is smaller, never larger),
// with as many canvas pixels as the screen has device pixels there, so the program draws at
// the screen's resolution and the browser never scales the picture. Presses, keys and the
// focus go to the program.

import {focusBoard, isOnBoard} from './board_accessible.js';

let clientArea = null;
let boardArea = null;
let canvas = null;
let context = null;
let grid = null;
let program = null;
let area = {width: 0, height: 0};
let devicePixels = {width: 0, height: 0};

// The board area at its own size, or scaled down to fit the client area whole.
function layOut() {
  if (area.width === 0) return;
  const room = clientArea.getBoundingClientRect();
  const fit = Math.min(1, room.width / area.width, room.height / area.height);
  boardArea.style.width = `${area.width * fit}px`;
  boardArea.style.height = `${area.height * fit}px`;
}

function resizeCanvas(width, height) {
  if (width === devicePixels.width && height === devicePixels.height) return;
  devicePixels = {width, height};
  canvas.width = width;
  canvas.height = height;
  program.boardResize(width, height);
}

// The canvas's size in device pixels: as the browser reports it where it does (that size
// is snapped to the screen's pixels), its CSS size times the device pixel ratio otherwise. A
// report that disagrees with the ratio (as under some browsers' emulated ratios) is not used.
function onCanvasResize([entry]) {
  const [css] = entry.contentBoxSize;
  let width = Math.round(css.inlineSize * devicePixelRatio);
  let height = Math.round(css.blockSize * devicePixelRatio);
  const [device] = entry.devicePixelContentBoxSize || [];
  if (device && Math.abs(device.inlineSize - width) <= 1 &&
      Math.abs(device.blockSize - height) <= 1) {
    ({inlineSize: width, blockSize: height} = device);
  }
  resizeCanvas(width, height);
}

// A new device pixel ratio (a zoom, a move to another screen) is a new canvas size.
function followPixelRatio(observer) {
  matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
    observer.unobserve(canvas);
    observeCanvas(observer);
    followPixelRatio(observer);
  }, {once: true});
}

function observeCanvas(observer) {
  try {
    observer.observe(canvas, {box: 'device-pixel-content-box'});
  } catch {
    observer.observe(canvas);
  }
}

// A press anywhere in the client area, in board pixels from the board area's top-left corner:
// the primary button, or the first finger or pen on the screen.
function onPointerDown(event) {
  if (!event.isPrimary || event.button !== 0) return;
  event.preventDefault();
  focusBoard();
  const box = boardArea.getBoundingClientRect();
  const toBoard = (offset, length, size) => Math.max(0, Math.floor((offset * size) / length));
  program.boardPress(toBoard(event.clientX - box.left, box.width, area.width),
                     toBoard(event.clientY - box.top, box.height, area.height));
}

function onKeyDown(event) {
  if (event.altKey || event.ctrlKey || event.metaKey || event.isComposing) return;
  if (!program.isBoardKey(event.key)) return;
  event.preventDefault();
  program.boardKey();
}

function onFocusChange(event) {
  const hasFocus = event.type === 'focusin' || isOnBoard(event.relatedTarget);
  program.boardFocus(hasFocus);
}

export function createBoardView(elements) {
  ({clientArea, boardArea, canvas, grid} = elements);
  context = canvas.getContext('2d', {alpha: false});
}

// The board area's size in board pixels; the page states it on the element as well.
export function setBoardArea(width, height) {
  area = {width, height};
  boardArea.dataset.width = width;
  boardArea.dataset.height = height;
  layOut();
}

// The program's entries; from now on the board takes input and follows the page's size.
export function connectBoardView(entries) {
  program = entries;
  clientArea.addEventListener('pointerdown', onPointerDown);
  grid.addEventListener('keydown', onKeyDown);
  grid.addEventListener('focusin', onFocusChange);
  grid.addEventListener('focusout', onFocusChange);
  new ResizeObserver(layOut).observe(clientArea);
  // The first picture at once, from the layout as it is; the observer follows every change.
  layOut();
  const box = canvas.getBoundingClientRect();
  resizeCanvas(Math.round(box.width * devicePixelRatio), Math.round(box.height * devicePixelRatio));
  const observer = new ResizeObserver(onCanvasResize);
  observeCanvas(observer);
  followPixelRatio(observer);
}

export function showPicture(pixels, width, height) {
  context.putImageData(new ImageData(pixels, width, height), 0, 0);
}

export function fillRect(left, top, width, height, colour) {
  context.fillStyle = `#${colour.toString(16).padStart(6, '0')}`;
  context.fillRect(left, top, width, height);
}

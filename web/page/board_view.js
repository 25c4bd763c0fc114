// The board on the page: the canvas that shows the program's picture pixel for pixel, laid
// out at the board area's own size at the client area's top-left corner, as in the desktop
// window; where the client area is smaller (a phone), the grid fills it instead, centred, and
// the green margins beyond it are cut off. The canvas has as many pixels as the screen has
// device pixels there, its size and place on whole device pixels at any device pixel ratio,
// so the program draws at the screen's resolution and the browser never scales the picture.
// Presses, keys and the focus go to the program.

import {focusBoard, isOnBoard} from './board_accessible.js';

let clientArea = null;
let boardArea = null;
let canvas = null;
let context = null;
let grid = null;
let program = null;
let area = {width: 0, height: 0};
let boardGrid = null;
let devicePixels = {width: 0, height: 0};

// The green left around the grid where the grid fills the client area, in board pixels.
const GRID_MARGIN = 4;
// The most device pixels per board pixel the picture is drawn with: as many as the densest
// real screens have (phones at 3 to 4; a desktop screen at 2 or 3), so that the back buffer,
// whose memory the program never gives back, stays under 18 MB (2128 x 2096 pixels). Past it
// (an emulated ratio, a deep zoom) the browser scales the picture up.
const MOST_DEVICE_PIXELS_PER_BOARD_PIXEL = 4;

// Lengths every engine's layout holds exactly: quarters of a CSS pixel (Chromium and WebKit
// lay out in sixty-fourths, Firefox in sixtieths). How far to look for one that is also a
// whole number of device pixels (at ratio 2.625, every eighth pixel is).
const LAYOUT_STEPS_PER_PIXEL = 4;
const DEVICE_PIXELS_SEARCHED = 64;

// The length nearest to css (CSS pixels), or the nearest not below it, that is a whole number
// of device pixels and that layout holds exactly: a canvas placed and sized so is shown
// without resampling.
function onDevicePixels(css, notBelow = false) {
  const ratio = devicePixelRatio;
  const nearest = notBelow ? Math.ceil(css * ratio - 1e-6) : Math.round(css * ratio);
  for (let step = 0; step < DEVICE_PIXELS_SEARCHED; ++step) {
    for (const device of notBelow ? [nearest + step] : [nearest + step, nearest - step]) {
      const steps = (device / ratio) * LAYOUT_STEPS_PER_PIXEL;
      if (Math.abs(steps - Math.round(steps)) < 1e-6) {
        return Math.round(steps) / LAYOUT_STEPS_PER_PIXEL;
      }
    }
  }
  return css;
}

// The board area at its own size; where it does not fit, scaled so that the grid fills the
// client area, centred. Its size and its corner lie on device pixels. Not before the view is
// connected: the program states the area and the grid while it starts, and the page is laid
// out once, when the first picture is drawn.
function layOut() {
  if (area.width === 0 || program === null) return;
  const room = clientArea.getBoundingClientRect();
  let fit = 1;
  let left = 0;
  let top = 0;
  const fillWithGrid = (room.width < area.width || room.height < area.height) && boardGrid;
  if (fillWithGrid) {
    const view = {left: boardGrid.left - GRID_MARGIN, top: boardGrid.top - GRID_MARGIN,
      width: boardGrid.right - boardGrid.left + 2 * GRID_MARGIN,
      height: boardGrid.bottom - boardGrid.top + 2 * GRID_MARGIN};
    fit = Math.min(room.width / view.width, room.height / view.height);
    left = (room.width - view.width * fit) / 2 - view.left * fit;
    top = (room.height - view.height * fit) / 2 - view.top * fit;
  }
  // At the client area's corner as in the desktop window, or just after it where the corner
  // is not on a device pixel.
  const place = (corner, offset) => onDevicePixels(corner + offset, !fillWithGrid) - corner;
  boardArea.style.left = `${place(room.left, left)}px`;
  boardArea.style.top = `${place(room.top, top)}px`;
  const size = {width: onDevicePixels(area.width * fit), height: onDevicePixels(area.height * fit)};
  boardArea.style.width = `${size.width}px`;
  boardArea.style.height = `${size.height}px`;
  return size;
}

function resizeCanvas(width, height) {
  const most = MOST_DEVICE_PIXELS_PER_BOARD_PIXEL * area.width;
  if (width > most) [width, height] = [most, Math.round((height * most) / width)];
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
    layOut();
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

// Where the grid lies in the board area, in board pixels.
export function setBoardGrid(left, top, right, bottom) {
  boardGrid = {left, top, right, bottom};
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
  // The first picture at once, at the size just given to the canvas (whole device pixels);
  // the observer follows every change.
  const size = layOut();
  resizeCanvas(Math.round(size.width * devicePixelRatio), Math.round(size.height * devicePixelRatio));
  const observer = new ResizeObserver(onCanvasResize);
  observeCanvas(observer);
  followPixelRatio(observer);
}

// Only the part that changed is copied.
export function showPicture(pixels, width, height, part) {
  context.putImageData(new ImageData(pixels, width, height), 0, 0, part.left, part.top,
      part.right - part.left, part.bottom - part.top);
}

export function fillRect(left, top, width, height, colour) {
  context.fillStyle = `#${colour.toString(16).padStart(6, '0')}`;
  context.fillRect(left, top, width, height);
}

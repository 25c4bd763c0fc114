// What the agent reads in the page, put there before the page's own scripts run: the order in
// which the dialogs were opened (the top one is the last), every announcement with its time,
// the board's pixels as the canvas holds them, the dialogs and their controls as a player sees
// them. It only observes; it changes nothing the page does.
(() => {
  let opened = 0;
  const showModal = HTMLDialogElement.prototype.showModal;
  HTMLDialogElement.prototype.showModal = function() {
    this.dataset.e2eOrder = String(++opened);
    if (!this.dataset.e2eId) this.dataset.e2eId = this.id || `box-${opened}`;
    return showModal.call(this);
  };

  const announcements = [];
  const epoch = () => performance.timeOrigin + performance.now();
  // What the page tells a screen reader: each text given to a live region (the page's, or the
  // open dialog's) or, for the move told just before a box opened, to the box's "told" line,
  // without the blank that sets apart words told twice in a row. Each text is one announcement,
  // even when two come in one task.
  const tellsScreenReader = (node) => {
    const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
    return element !== null && element.closest('[role="status"], .told') !== null;
  };
  const watchAnnouncements = () => {
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) {
          if (node.nodeType === Node.ELEMENT_NODE && node.tagName === 'DIALOG') {
            const told = node.querySelector('.told');
            if (told && told.textContent) {
              announcements.push({text: told.textContent.trim(), epoch: epoch()});
            }
          } else if (tellsScreenReader(record.target) && node.textContent) {
            announcements.push({text: node.textContent.trim(), epoch: epoch()});
          }
        }
        if (record.type === 'characterData' && tellsScreenReader(record.target) &&
            record.target.textContent) {
          announcements.push({text: record.target.textContent.trim(), epoch: epoch()});
        }
      }
    }).observe(document.body, {childList: true, characterData: true, subtree: true});
  };
  document.addEventListener('DOMContentLoaded', watchAnnouncements);

  const rectOf = (element) => {
    const r = element.getBoundingClientRect();
    return [Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)];
  };
  // The text as shown, with only the markup's line breaks and indentation at its ends taken off:
  // blanks inside (the count's, the ideographic space of the About box) are the program's.
  const text = (element) => element.textContent.replace(/^[ \t\n\r]+|[ \t\n\r]+$/g, '');
  const openDialogs = () => [...document.querySelectorAll('dialog[open]')].sort(
      (a, b) => Number(b.dataset.e2eOrder) - Number(a.dataset.e2eOrder));
  const dialogById = (id) => openDialogs().find((dialog) => dialog.dataset.e2eId === id);
  const titleOf = (dialog) => {
    const caption = document.getElementById(dialog.getAttribute('aria-labelledby'));
    return caption ? text(caption) : '';
  };
  const pushButtons = (dialog) => [...dialog.querySelectorAll('button')].sort(
      (a, b) => a.getBoundingClientRect().left - b.getBoundingClientRect().left);
  const frameOf = (element) => {
    const fieldset = element.parentElement && element.parentElement.closest('fieldset');
    return fieldset ? text(fieldset.querySelector('legend')) : null;
  };
  const controlId = (frame, label) => (frame ? `${frame}/${label}` : label);

  function hashOf(bytes) {
    const words = new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.byteLength >> 2);
    let hash = 0x811c9dc5;
    for (let i = 0; i < words.length; ++i) hash = Math.imul(hash ^ words[i], 0x01000193);
    return hash >>> 0;
  }

  function rgbBase64(rgba, pixelCount) {
    const chunk = 0x8000;
    let binary = '';
    const rgb = new Uint8Array(pixelCount * 3);
    for (let i = 0, j = 0; j < rgb.length; i += 4, j += 3) {
      rgb[j] = rgba[i];
      rgb[j + 1] = rgba[i + 1];
      rgb[j + 2] = rgba[i + 2];
    }
    for (let i = 0; i < rgb.length; i += chunk) {
      binary += String.fromCharCode.apply(null, rgb.subarray(i, i + chunk));
    }
    return btoa(binary);
  }

  window.__e2e = {
    ready() {
      const canvas = document.getElementById('board-picture');
      return document.querySelectorAll('#board:not([hidden]) [role="gridcell"]').length > 0 &&
          canvas !== null &&
          canvas.width > 0 && !!lastPictureShown();
    },
    // The canvas's top-left w x h pixels, sent only when they differ from the last ones sent.
    capture(width, height, known) {
      const canvas = document.getElementById('board-picture');
      const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
      const hash = hashOf(data);
      if (hash === known) return {hash};
      return {hash, pixels: rgbBase64(data, width * height)};
    },
    // The canvas's pixels, or those of the part [left, top, width, height] of it.
    canvasPixels(part) {
      const canvas = document.getElementById('board-picture');
      const [left, top, width, height] = part || [0, 0, canvas.width, canvas.height];
      const data = canvas.getContext('2d').getImageData(left, top, width, height).data;
      return {left, top, width, height, canvas_width: canvas.width, canvas_height: canvas.height,
        pixels: rgbBase64(data, width * height)};
    },
    // Where things are, in CSS pixels: the client area, the board area and its size in board
    // pixels, the canvas.
    layout() {
      const client = document.getElementById('client-area');
      const area = document.getElementById('board-area');
      const canvas = document.getElementById('board-picture');
      return {
        client: (({left, top, width, height}) => [left, top, width, height])(
            client.getBoundingClientRect()),
        area: (({left, top, width, height}) => [left, top, width, height])(
            area.getBoundingClientRect()),
        boardPixels: [Number(area.dataset.width), Number(area.dataset.height)],
        canvas: rectOf(canvas),
        devicePixels: [canvas.width, canvas.height],
        ratio: devicePixelRatio,
        coarse_pointer: matchMedia('(pointer: coarse)').matches,
        viewport: [innerWidth, innerHeight],
        title: document.title,
      };
    },
    boxes() {
      return openDialogs().map((dialog) => ({
        id: dialog.dataset.e2eId,
        title: titleOf(dialog),
        // What a player sees: not the unseen lines kept for screen readers.
        texts: [...dialog.querySelectorAll('p:not(.unseen)')].map(text).filter((t) => t),
        buttons: pushButtons(dialog).map((button) => ({
          name: text(button),
          default: button.classList.contains('default'),
          focused: document.activeElement === button,
        })),
        icon: dialog.querySelector('img') !== null,
        modal: dialog.matches(':modal'),
        place: rectOf(dialog),
      }));
    },
    controls(id) {
      const dialog = dialogById(id);
      if (!dialog) return null;
      const controls = [];
      for (const fieldset of dialog.querySelectorAll('fieldset')) {
        const label = text(fieldset.querySelector('legend'));
        const frame = frameOf(fieldset);
        controls.push({id: controlId(frame, label), kind: 'frame', label, frame, checked: false,
          enabled: !fieldset.disabled, focused: false, default: false, group: null,
          place: rectOf(fieldset)});
      }
      for (const input of dialog.querySelectorAll('input')) {
        const label = text(input.closest('label'));
        const frame = frameOf(input);
        const group = input.type === 'radio' ?
            [...dialog.querySelectorAll(`input[name="${input.name}"]`)].map(
                (other) => controlId(frameOf(other), text(other.closest('label')))) :
            null;
        controls.push({id: controlId(frame, label), kind: input.type === 'radio' ? 'radio' : 'check',
          label, frame, checked: input.checked, enabled: !input.disabled,
          focused: document.activeElement === input, default: false, group,
          place: rectOf(input.closest('label'))});
      }
      for (const button of pushButtons(dialog)) {
        const label = text(button);
        controls.push({id: label, kind: 'button', label, frame: null, checked: false,
          enabled: !button.disabled, focused: document.activeElement === button,
          default: button.classList.contains('default'), group: null, place: rectOf(button)});
      }
      return controls;
    },
    // The centre of a control (by its id, or a push button by its name), in CSS pixels.
    controlCentre(id, name) {
      const dialog = dialogById(id);
      if (!dialog) return null;
      const wanted = [...dialog.querySelectorAll('input')].find((input) => controlId(
          frameOf(input), text(input.closest('label'))) === name) ||
          pushButtons(dialog).find((button) => text(button) === name);
      if (!wanted) return null;
      const r = wanted.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    },
    menuBar() {
      return [...document.querySelectorAll('#menu-bar [aria-haspopup]')].map((title) => ({
        text: text(title),
        mnemonic: title.dataset.mnemonic,
        place: rectOf(title),
        items: [...document.getElementById(title.getAttribute('aria-controls'))
                    .querySelectorAll('[role="menuitem"]')]
                   .map((item) => ({text: text(item), mnemonic: item.dataset.mnemonic})),
      }));
    },
    menuCentre(menu, item) {
      const title = [...document.querySelectorAll('#menu-bar [aria-haspopup]')].find(
          (candidate) => text(candidate) === menu);
      if (!title) return null;
      const target = item === null ? title :
          [...document.getElementById(title.getAttribute('aria-controls'))
               .querySelectorAll('[role="menuitem"]')].find((candidate) => text(candidate) === item);
      if (!target || target.closest('[hidden]')) return null;
      const r = target.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    },
    cells() {
      return [...document.querySelectorAll('#board [role="row"]')].flatMap(
          (row) => [...row.querySelectorAll('[role="gridcell"]')].map(text));
    },
    table() {
      const rows = [...document.querySelectorAll('#board [role="row"]')];
      return {role: document.getElementById('board').getAttribute('role'), rows: rows.length,
        columns: rows.length ? rows[0].querySelectorAll('[role="gridcell"]').length : 0,
        cells: rows.flatMap((row) => [...row.children])
            .filter((cell) => cell.getAttribute('role') === 'gridcell').length};
    },
    focusedCell() {
      const focused = document.activeElement;
      return focused && focused.getAttribute('role') === 'gridcell' ? text(focused) : null;
    },
    takeAnnouncements() {
      return announcements.splice(0);
    },
    shown(id) {
      const element = document.getElementById(id);
      return element !== null && !element.hidden && element.getClientRects().length > 0;
    },
    textOf(id) {
      const element = document.getElementById(id);
      return element ? text(element) : null;
    },
  };

  // The picture has been put on the canvas at least once.
  let pictureShown = false;
  const lastPictureShown = () => pictureShown;
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    pictureShown = true;
    return putImageData.apply(this, args);
  };
})();

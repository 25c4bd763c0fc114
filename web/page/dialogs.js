// The page's modal dialogs: <dialog> elements opened with showModal(), so that only the top
// one takes input and the rest of the page is inert, as under a modal window. Each run answers
// ACCEPTED when the dialog's first button (OK, はい) closed it and DECLINED otherwise.
// A dialog marked data-close-only-by-buttons ignores Escape; any other closes on Escape as on
// its second button.

import {takeAnnouncement} from './board_accessible.js';

const ACCEPTED = 1;
const DECLINED = 0;
const ACCEPT_VALUE = 'accept';

let nextDialogNumber = 1;

// Escape asks a dialog to close twice over: as the key's default action and as the cancel
// event. Both are refused for a dialog that only its buttons close: Chromium and Firefox close
// a dialog whose cancel event alone is refused anyway unless the page has had a click or key
// since (a rule against pages that trap their users), so the key itself is refused as well.
function closeOnlyByButtons(dialog) {
  dialog.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') event.preventDefault();
  });
  dialog.addEventListener('cancel', (event) => event.preventDefault());
}

// Enter on a check box or radio button presses the default button, as in a desktop dialog;
// on a button it presses that button.
function pressDefaultOnEnter(dialog) {
  dialog.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.target.tagName === 'BUTTON') return;
    event.preventDefault();
    dialog.querySelector('button.default').click();
  });
}

// A press beside the dialog (on the page it covers) or on its texts keeps the keyboard where
// it is, on the dialog's button or control, as a modal window does.
function keepFocusOnPress(dialog) {
  dialog.addEventListener('mousedown', (event) => {
    if (!event.target.closest('button, input, label')) event.preventDefault();
  });
}

// The dialog's tab stops in order: each button and check box, and one radio button of each
// group, the checked one (or the first where none is).
function tabStops(dialog) {
  const stops = [];
  const groups = new Set();
  for (const control of dialog.querySelectorAll('button, input')) {
    if (control.type === 'radio') {
      if (groups.has(control.name)) continue;
      groups.add(control.name);
      const group = [...dialog.querySelectorAll(`input[name="${control.name}"]`)];
      stops.push(group.find((radio) => radio.checked) || group[0]);
    } else {
      stops.push(control);
    }
  }
  return stops;
}

// Tab and Shift+Tab go round the dialog's controls, as in a desktop dialog, and never leave it
// for the rest of the page or the browser's own controls.
function keepTabInside(dialog) {
  dialog.addEventListener('keydown', (event) => {
    if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
    const stops = tabStops(dialog);
    const focused = document.activeElement;
    const at = stops.findIndex((stop) => stop === focused ||
        (focused && focused.type === 'radio' && stop.name === focused.name));
    const next = event.shiftKey ? (at <= 0 ? stops.length - 1 : -1) :
        (at === stops.length - 1 || at < 0 ? 0 : -1);
    if (next < 0) return;
    event.preventDefault();
    stops[next].focus();
  });
}

function prepare(dialog) {
  if (dialog.dataset.prepared) return;
  dialog.dataset.prepared = 'yes';
  keepFocusOnPress(dialog);
  keepTabInside(dialog);
  if (dialog.hasAttribute('data-close-only-by-buttons')) closeOnlyByButtons(dialog);
  pressDefaultOnEnter(dialog);
}

// The dialog closes and its answer goes to the program in the same task as the button or the
// key that answered it, before any later input is handled: a click on the board just after OK
// finds the new game begun, as after a desktop dialog.
function run(dialog) {
  prepare(dialog);
  const form = dialog.querySelector('form');
  // Every opening starts from the form's defaults, its checked attributes.
  form.reset();
  return new Promise((resolve) => {
    const close = (value) => {
      form.removeEventListener('submit', onSubmit);
      dialog.removeEventListener('cancel', onCancel);
      dialog.close(value);
      resolve(value === ACCEPT_VALUE ? ACCEPTED : DECLINED);
    };
    const onSubmit = (event) => {
      event.preventDefault();
      close(event.submitter ? event.submitter.value : '');
    };
    // Escape, unless the dialog refuses it.
    const onCancel = (event) => {
      if (event.defaultPrevented) return;
      event.preventDefault();
      close('');
    };
    form.addEventListener('submit', onSubmit);
    dialog.addEventListener('cancel', onCancel);
    // A box below, already said, is not said again when the keyboard comes back to it.
    for (const below of document.querySelectorAll('dialog.message[open], dialog.question[open]')) {
      below.removeAttribute('aria-describedby');
    }
    dialog.showModal();
  });
}

export function runDialog(id) {
  return run(document.getElementById(id));
}

// A new box from a template, titled and labelled by its caption, described by the move told
// just before it opened, if one was, and its text, and removed once closed.
async function runFromTemplate(templateId, title, text) {
  const template = document.getElementById(templateId);
  const dialog = template.content.firstElementChild.cloneNode(true);
  const number = nextDialogNumber++;
  const caption = dialog.querySelector('.caption');
  const body = dialog.querySelector('.text');
  const told = dialog.querySelector('.told');
  caption.id = `dialog-${number}-title`;
  body.id = `dialog-${number}-text`;
  told.id = `dialog-${number}-told`;
  caption.textContent = title;
  body.textContent = text;
  told.textContent = takeAnnouncement() || '';
  dialog.setAttribute('aria-labelledby', caption.id);
  dialog.setAttribute('aria-describedby', told.textContent ? `${told.id} ${body.id}` : body.id);
  document.body.append(dialog);
  const answer = await run(dialog);
  dialog.remove();
  return answer;
}

export function runMessage(title, text) {
  return runFromTemplate('message-template', title, text);
}

export function runQuestion(title, text) {
  return runFromTemplate('question-template', title, text);
}

export function isChecked(id) {
  return document.getElementById(id).checked;
}

export function setText(id, text) {
  document.getElementById(id).textContent = text;
}

export function anyDialogOpen() {
  return document.querySelector('dialog[open]') !== null;
}

// The computer's timer: one interval timer that calls its tick until it is stopped. Started
// again while it runs, it starts over, so the next tick comes a full interval after the
// latest start. A tick that opens a dialog returns at once (its stack waits for the player),
// so the timer keeps ticking while the dialog is open.

let timer = 0;

export function startTimer(interval, tick) {
  stopTimer();
  timer = setInterval(tick, interval);
}

export function stopTimer() {
  clearInterval(timer);
  timer = 0;
}

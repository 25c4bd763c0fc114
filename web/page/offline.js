// Offline play: the service worker beside the page keeps the site's files, so that after
// the first visit the game loads without a network. Where the page cannot have one (a file://
// address, a browser without service workers) it plays online only.
//
// A page left open learns of a new version: it asks for the worker anew when it is shown
// again and every hour, and when a new worker has taken over, the notice with its reload
// button shows above the board (the game goes on until the player reloads).

const UPDATE_CHECK_MS = 60 * 60 * 1000;

export function keepForOffline(workerUrl, notice, reloadButton) {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const worker = navigator.serviceWorker;
  // The first worker taking over a page is no new version.
  let controlled = worker.controller !== null;
  worker.addEventListener('controllerchange', () => {
    if (controlled) notice.hidden = false;
    controlled = true;
  });
  reloadButton.addEventListener('click', () => location.reload());
  worker.register(workerUrl).then((registration) => {
    const check = () => registration.update().catch(() => {});
    setInterval(check, UPDATE_CHECK_MS);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') check();
    });
  }).catch((error) => console.warn(error));
}

// Offline play: the service worker beside the page keeps the site's few files, so that after
// the first visit the game loads without a network. Where the page cannot have one (a file://
// address, a browser without service workers) it plays online only.

export function keepForOffline(workerUrl) {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register(workerUrl).catch((error) => console.warn(error));
}

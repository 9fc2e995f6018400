// Registers the service worker that keeps this build's files, so that the
// page loads, calculates and plays without network after one visit
// (sw.js). It starts once the page has loaded, so that its own downloads
// do not hold up the first visit's.
async function keepOffline() {
  const registration = await navigator.serviceWorker.register('sw.js');
  // A later visit with network asks for a newer build, which is kept for
  // the visit after it; without, the kept one serves as it is.
  if (navigator.serviceWorker.controller && navigator.onLine) registration.update().catch(() => {});
}

if ('serviceWorker' in navigator) {
  const start = () => keepOffline().catch((error) => console.warn('offline: no service worker:', String(error)));
  if (document.readyState === 'complete') start();
  else window.addEventListener('load', start, { once: true });
}

// The main window has no title bar: its background and its labels move it,
// with the mouse as on Windows. A finger moves it only while the whole page
// shows at full size with room around the window (a tablet); on a phone
// the window fills the width and a finger scrolls or zooms the page.
import { ID } from './page_state.js';

// The window (402 pixels with its edge) and some room on each side.
const MOVABLE_BY_TOUCH = '(min-width: 450px)';

function touchMovable() {
  const page = document.documentElement;
  return matchMedia(MOVABLE_BY_TOUCH).matches && page.scrollHeight <= page.clientHeight &&
    (!window.visualViewport || visualViewport.scale <= 1.01);
}

export function makeDraggable(win, client) {
  // The style sheet keeps the browser's panning off the window only then.
  const update = () => win.classList.toggle('touch-movable', touchMovable());
  update();
  window.addEventListener('resize', update);
  if (window.visualViewport) visualViewport.addEventListener('resize', update);

  let from = null, pointer = null, offset = {x: 0, y: 0};
  client.addEventListener('pointerdown', (event) => {
    const t = event.target;
    if (event.button !== 0 || from || !(t === client || t.classList.contains('label'))) return;
    if (t.dataset.control === String(ID.IDC_FRAME)) return;
    if (event.pointerType === 'touch' && !win.classList.contains('touch-movable')) return;
    from = {x: event.clientX - offset.x, y: event.clientY - offset.y};
    pointer = event.pointerId;
    client.setPointerCapture(pointer);
    event.preventDefault();
  });
  client.addEventListener('pointermove', (event) => {
    if (!from || event.pointerId !== pointer) return;
    offset = {x: event.clientX - from.x, y: event.clientY - from.y};
    win.style.transform = `translate(${offset.x}px, ${offset.y}px)`;
  });
  const end = (event) => {
    if (event.pointerId === pointer) from = pointer = null;
  };
  client.addEventListener('pointerup', end);
  client.addEventListener('pointercancel', end);
}

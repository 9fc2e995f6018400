// On a phone the on-screen keyboard covers the lower part of the page: the
// visual viewport shrinks. The field being typed into is brought back into
// the part still shown, and the layers of the dialogs follow that part, so
// that a dialog stays centred above the keyboard.

function shownPart() {
  const v = window.visualViewport;
  return v ? {top: v.offsetTop, height: v.height} : {top: 0, height: window.innerHeight};
}

function revealFocusedField() {
  const field = document.activeElement;
  if (!field || field.tagName !== 'INPUT') return;
  const shown = shownPart();
  const r = field.getBoundingClientRect();
  if (r.top < shown.top || r.bottom > shown.top + shown.height) field.scrollIntoView({block: 'center'});
}

function fitLayersToShownPart() {
  const shown = shownPart();
  const root = document.documentElement.style;
  root.setProperty('--shown-top', `${shown.top}px`);
  root.setProperty('--shown-height', `${shown.height}px`);
}

export function keepFieldsInView() {
  document.addEventListener('focusin', revealFocusedField);
  if (!window.visualViewport) return;
  visualViewport.addEventListener('resize', () => {
    fitLayersToShownPart();
    revealFocusedField();
  });
  visualViewport.addEventListener('scroll', fitLayersToShownPart);
}

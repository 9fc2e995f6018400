// The page's process-wide record, as the Windows program keeps its few:
// the cores' module, the main window's controls, the windows open. The
// panel's pacing and the tests read it as window.dentoplex.
export const app = {
  module: null,
  main: null,           // controls of the main window by number
  modals: 0,            // boxes and dialogs open: the panel stands still meanwhile
  open: new Set(),      // what " Quitter" must end
  quit: false,
  ready: false,
  awards: 0,            // score files handed to the core, for their folders' names
};
window.dentoplex = app;

// The resource script's numbers (form_layout.js, made from it).
export const ID = DENTOPLEX_IDS;
export const INPUT_IDS = [ID.IDC_RATIO, ID.IDC_CENTRE_DISTANCE, ID.IDC_POWER, ID.IDC_INPUT_SPEED,
  ID.IDC_PRESSURE_ANGLE, ID.IDC_ELASTIC_LIMIT, ID.IDC_SAFETY_FACTOR];
export const RESULT_IDS = [ID.IDC_OUTPUT_SPEED, ID.IDC_INPUT_DIAMETER, ID.IDC_OUTPUT_DIAMETER,
  ID.IDC_MODULE, ID.IDC_INPUT_TEETH, ID.IDC_OUTPUT_TEETH];

// The page's process-wide record, as the Windows program keeps its few:
// the main window's controls, the windows open, the page's progress.
import { IDS } from './form_layout.js';

export const app = {
  main: null,           // controls of the main window by number
  modals: 0,            // boxes and dialogs open: the panel stands still meanwhile
  open: new Set(),      // what " Quitter" must end
  quit: false,
  ready: false,
};

// The resource script's numbers (form_layout.js, made from it).
export const ID = IDS;
export const INPUT_IDS = [ID.IDC_RATIO, ID.IDC_CENTRE_DISTANCE, ID.IDC_POWER, ID.IDC_INPUT_SPEED,
  ID.IDC_PRESSURE_ANGLE, ID.IDC_ELASTIC_LIMIT, ID.IDC_SAFETY_FACTOR];
export const RESULT_IDS = [ID.IDC_OUTPUT_SPEED, ID.IDC_INPUT_DIAMETER, ID.IDC_OUTPUT_DIAMETER,
  ID.IDC_MODULE, ID.IDC_INPUT_TEETH, ID.IDC_OUTPUT_TEETH];

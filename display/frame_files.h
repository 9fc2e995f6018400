// Test builds only: the first frames of a run, read back from the back
// buffer of the context that drew them just before they are presented, and
// written into the working folder for a test to compare:
//   context.txt   the class of the window whose context draws, and the
//                 renderer's name, one a line (written before the frames);
//   frame-1.bmp … frame-N.bmp, 32-bit bottom-up BMP, each complete once its
//                 name appears.
#ifndef DENTOPLEX_FRAME_FILES_H
#define DENTOPLEX_FRAME_FILES_H

enum { FRAME_FILE_COUNT = 5 };

// Needs the current context, after the frame's drawing; does nothing once
// FRAME_FILE_COUNT frames are written.
void write_frame_file(void);

#endif

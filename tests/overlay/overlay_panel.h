// An off-screen panel (OSMesa) set up as the frame leaves it for the
// overlay: depth test off, orthographic -1..1, identity modelview.
#pragma once

#include "tests/display/osmesa_panel.h"

// The display tests' off-screen panel, under the overlay tests' names.
using OverlayPanel = OsMesaPanel;
using Pixel = Rgb;

// Makes the context current, sets scene.panel_width/height; false when
// Mesa cannot.
bool open_overlay_panel(OverlayPanel &panel, int width, int height);
void close_overlay_panel(OverlayPanel &panel);
// Clears to black and sets the overlay's projection and modelview.
void start_overlay(OverlayPanel &panel);
// Waits for the drawing; then pixels can be read.
void finish_overlay(OverlayPanel &panel);
// (x, y) counted from the bottom-left corner.
Pixel pixel_at(const OverlayPanel &panel, int x, int y);
bool is_black(Pixel p);

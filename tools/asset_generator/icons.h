// The seven icon groups' pictures.
#pragma once
#include <vector>

#include "tools/asset_generator/picture.h"

// Sizes of 16 or less get fewer, bigger teeth and one rim round the whole group.
Picture draw_gears_icon(int size);
Picture draw_smile_icon();
Picture draw_cool_icon();
Picture draw_question_icon(const std::vector<unsigned char> &lettering_font);
Picture draw_hero_icon();
Picture draw_no_entry_icon();

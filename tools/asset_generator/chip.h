// The logo's chip: an eight-pin DIP package at an angle, "ZUZ KX737" on top.
#pragma once
#include <vector>

#include "tools/asset_generator/picture.h"

Picture draw_chip(int size, const std::vector<unsigned char> &lettering_font);

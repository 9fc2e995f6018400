// The animated panel seen from outside, under Wine: its place in the main
// window, its pixels, its motion, its standstill under a modal loop, and
// the program's end.
#include <gtest/gtest.h>

#include "driver.h"

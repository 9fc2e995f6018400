// The background music: a four-channel ProTracker module, composed here.
#pragma once
#include "tools/asset_generator/file_writers.h"

Bytes write_music_module();

#pragma once

#include "app/platform_choice.h"

// Whether a display server named by the environment takes a client
// connection now, asked through the same client library Qt would use.
bool display_answers(DisplayServer server);

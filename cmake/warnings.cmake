# SPDX-License-Identifier: MIT
# The warnings every target of ours compiles with, as one interface target.
# The presets the scripts build with make them errors; the release preset,
# which packagers and newer compilers meet, only reports them.
option(KELVANE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

add_library(kelvane_warnings INTERFACE)
target_compile_options(kelvane_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion
    $<$<BOOL:${KELVANE_WARNINGS_AS_ERRORS}>:-Werror>
)
# Every target made after this point, in every folder, links it: a new
# library or test cannot be left out.
link_libraries(kelvane_warnings)

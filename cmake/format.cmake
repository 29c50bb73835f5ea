# SPDX-License-Identifier: MIT
# `cmake --build <dir> --target format` rewrites the sources in the house
# style of .clang-format; `format-check` only reports what differs, as the
# test run does. Both call scripts/format, the one place that lists the files.
add_custom_target(format
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/format
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "clang-format: rewriting the sources in place"
    VERBATIM
)
add_custom_target(format-check
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/format --check
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "clang-format: checking the sources"
    VERBATIM
)

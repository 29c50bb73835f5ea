# SPDX-License-Identifier: MIT
# Each src folder is one library, kelvane_<folder>, made bottom-up in the
# order the top-level CMakeLists.txt adds them. Its headers are reached as
# "<folder>/name.h" through an include root that holds that folder alone,
# so a library that includes another's header without linking it does not
# compile; and it may link only the libraries made before it, so a layer
# never reaches up.
#
#   kelvane_library(FOLDER
#       SOURCES ...          on every system
#       POSIX ... WINDOWS ...  the one file per mechanism that differs
#       USES folder...       the project's libraries it builds on
#       LINKS ...            anything else, with its PUBLIC or PRIVATE)
function(kelvane_library folder)
    cmake_parse_arguments(ARG "" "" "SOURCES;POSIX;WINDOWS;USES;LINKS" ${ARGN})
    set(target kelvane_${folder})
    if(WIN32)
        add_library(${target} STATIC ${ARG_SOURCES} ${ARG_WINDOWS})
    else()
        add_library(${target} STATIC ${ARG_SOURCES} ${ARG_POSIX})
    endif()

    set(root ${PROJECT_BINARY_DIR}/include_roots/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})

    foreach(used IN LISTS ARG_USES)
        if(NOT TARGET kelvane_${used})
            message(FATAL_ERROR "src/${folder} uses src/${used}, which is not below it: "
                                "a library may use only those made before it")
        endif()
        target_link_libraries(${target} PUBLIC kelvane_${used})
    endforeach()
    if(ARG_LINKS)
        target_link_libraries(${target} ${ARG_LINKS})
    endif()
endfunction()

# SPDX-License-Identifier: MIT
# GoogleTest as GTest::gtest, GTest::gmock and GTest::gtest_main: Debian's
# libraries on Linux; for a cross-build, which cannot link those, built
# from Debian's source of the same release (package googletest).
if(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest REQUIRED)
    return()
endif()

set(KELVANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source, built for a cross-build")
if(NOT EXISTS ${KELVANE_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest source in ${KELVANE_GOOGLETEST_SOURCE}: apt-get install googletest")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(WIN32)
    # On Windows GoogleTest locks with the system's own primitives, not
    # through winpthreads.
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
# Not our code: it builds with its own warnings, not ours as errors.
get_directory_property(kelvane_links LINK_LIBRARIES)
set_directory_properties(PROPERTIES LINK_LIBRARIES "")
add_subdirectory(${KELVANE_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
set_directory_properties(PROPERTIES LINK_LIBRARIES "${kelvane_links}")
# Newer releases may make these names themselves.
foreach(target gtest gmock gtest_main)
    if(NOT TARGET GTest::${target})
        add_library(GTest::${target} ALIAS ${target})
    endif()
endforeach()

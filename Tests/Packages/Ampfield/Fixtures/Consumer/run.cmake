# SPDX-License-Identifier: MIT
# The install as a packager and a companion developer meet it. Installs the Runtime and
# Development components of the build in BUILD_DIR into a DESTDIR below WORK_DIR, moves the
# installed tree elsewhere, and from the moved copy:
# - runs the programs (--version, a placeholder render, the window program without a display),
#   a shared library being found by their relative RPATH;
# - builds and runs the consumer with find_package, and again with pkg-config (--static for a
#   static library), the README's example program included;
# - with a static library, configures the consumer with utf8proc hidden from pkg-config: the
#   package must be not found, the configure must go on.
#   cmake -DBUILD_DIR=build -DWORK_DIR=/tmp/somewhere -P run.cmake
# WORK_DIR is removed first and at the end, when everything passed.
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR WORK_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "run.cmake needs -D${var}=…")
  endif()
endforeach()
set(consumer_dir ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(readme ${CMAKE_CURRENT_LIST_DIR}/../../../../../README.md ABSOLUTE)
load_cache(${BUILD_DIR} READ_WITH_PREFIX built_
  CMAKE_INSTALL_PREFIX CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_BINDIR CMAKE_INSTALL_LIBEXECDIR
  CMAKE_CXX_COMPILER)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${command}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# --- The README's example: the one ```cpp compiled block ---
file(STRINGS ${readme} lines)
set(example "")
set(inside FALSE)
foreach(line IN LISTS lines)
  if(line STREQUAL "```cpp compiled")
    set(inside TRUE)
  elseif(inside AND line STREQUAL "```")
    set(inside FALSE)
  elseif(inside)
    string(APPEND example "${line}\n")
  endif()
endforeach()
if(NOT example MATCHES "int main")
  message(FATAL_ERROR "README.md has no ```cpp compiled block with a whole program")
endif()
set(readme_example ${WORK_DIR}/readme-example.cpp)
file(WRITE ${readme_example} "${example}")

# --- Install into a DESTDIR, then move the tree ---
foreach(component Runtime Development)
  run(${CMAKE_COMMAND} -E env DESTDIR=${WORK_DIR}/stage
      ${CMAKE_COMMAND} --install ${BUILD_DIR} --component ${component})
endforeach()
# The autostart entries, the window's and the tray's: below the prefix, but in /etc for a /usr
# prefix, where sessions read them.
foreach(entry pellora-widgets-window pellora-widgets-tray)
  set(autostart etc/xdg/autostart/${entry}.desktop)
  if(built_CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(autostart ${WORK_DIR}/stage/${autostart})
  else()
    set(autostart ${WORK_DIR}/stage${built_CMAKE_INSTALL_PREFIX}/${autostart})
  endif()
  if(NOT EXISTS ${autostart})
    message(FATAL_ERROR "the autostart entry is not installed as ${autostart}")
  endif()
endforeach()
set(prefix ${WORK_DIR}/moved)
file(RENAME ${WORK_DIR}/stage${built_CMAKE_INSTALL_PREFIX} ${prefix})
file(REMOVE_RECURSE ${WORK_DIR}/stage)
set(libdir ${prefix}/${built_CMAKE_INSTALL_LIBDIR})
set(bindir ${prefix}/${built_CMAKE_INSTALL_BINDIR})
set(window_program ${prefix}/${built_CMAKE_INSTALL_LIBEXECDIR}/pellora/pellora-widgets-window)
if(EXISTS ${libdir}/libPelloraShared.a)
  set(static TRUE)
elseif(EXISTS ${libdir}/libPelloraShared.so)
  set(static FALSE)
else()
  message(FATAL_ERROR "no libPelloraShared.a or .so installed in ${libdir}")
endif()

# --- The programs, from the moved copy ---
if(NOT static)
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${bindir}/pellora-widgets ${bindir}/pellora ${window_program}
    RESOLVED_DEPENDENCIES_VAR resolved UNRESOLVED_DEPENDENCIES_VAR unresolved
    PRE_INCLUDE_REGEXES PelloraShared PRE_EXCLUDE_REGEXES ".")
  if(unresolved OR NOT resolved MATCHES "^${prefix}/")
    message(FATAL_ERROR "the moved programs do not find their libPelloraShared: "
                        "resolved '${resolved}', unresolved '${unresolved}'")
  endif()
endif()
run(${bindir}/pellora-widgets --version)
run(${bindir}/pellora --version)
file(MAKE_DIRECTORY ${WORK_DIR}/home)
run(${bindir}/pellora-widgets --home ${WORK_DIR}/home render --placeholder -o ${WORK_DIR}/placeholder.png)
file(READ ${WORK_DIR}/placeholder.png magic LIMIT 8 HEX)
if(NOT magic STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "render --placeholder wrote no PNG")
endif()
# The window program, in libexec, found from the command's own place and started: without a
# display it says so.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=XDG_STATE_HOME
          ${bindir}/pellora-widgets --home ${WORK_DIR}/home window --placeholder
  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 1 OR NOT err MATCHES "cannot open a display")
  message(FATAL_ERROR "pellora-widgets window did not start the window program (${rc}): ${err}")
endif()

# --- The consumer with CMake ---
set(consumer_env "")
if(NOT static)
  set(consumer_env LD_LIBRARY_PATH=${libdir})
endif()
run(${CMAKE_COMMAND} -S ${consumer_dir} -B ${WORK_DIR}/cmake-build
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${built_CMAKE_CXX_COMPILER}
    -DREADME_EXAMPLE=${readme_example})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build)
file(MAKE_DIRECTORY ${WORK_DIR}/cmake-data)
run(${WORK_DIR}/cmake-build/consumer ${WORK_DIR}/cmake-data)

# --- The consumer with pkg-config ---
find_program(pkg_config pkg-config REQUIRED)
set(static_flag "")
if(static)
  set(static_flag --static)
endif()
run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${libdir}/pkgconfig
    ${pkg_config} --cflags --libs ${static_flag} PelloraShared)
separate_arguments(flags UNIX_COMMAND "${out}")
foreach(program consumer readme-example)
  if(program STREQUAL "consumer")
    set(source ${consumer_dir}/consumer.cpp)
  else()
    set(source ${readme_example})
  endif()
  run(${built_CMAKE_CXX_COMPILER} -std=c++20 ${source} -o ${WORK_DIR}/pc-${program} ${flags})
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR}/pc-data)
run(${CMAKE_COMMAND} -E env ${consumer_env} ${WORK_DIR}/pc-consumer ${WORK_DIR}/pc-data)

# --- A missing dependency: not found, and the consumer's configure goes on ---
if(static)
  file(MAKE_DIRECTORY ${WORK_DIR}/no-pkgconfig)
  run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR=${WORK_DIR}/no-pkgconfig
      ${CMAKE_COMMAND} -S ${consumer_dir} -B ${WORK_DIR}/missing-build
      -DCMAKE_PREFIX_PATH=${prefix} -DCONSUMER_EXPECT_MISSING=ON)
  if(NOT out MATCHES "PelloraShared not found, as expected: .*utf8proc")
    message(FATAL_ERROR "a missing utf8proc was not reported as the reason:\n${out}")
  endif()
endif()

file(REMOVE_RECURSE ${WORK_DIR})

# The program's icons, every one of them drawn by the one generator, tools/make_icon.cpp: the
# Windows .ico, the PNGs of the Linux desktop and of the packages, the browser site's. The
# generator is built for the machine that runs the build (by the project's compiler, or by the
# host's when cross-compiling), and sorakusu_icon() makes one icon file with it.
if(CMAKE_CROSSCOMPILING)
  find_program(SORAKUSU_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
  set(SORAKUSU_MAKE_ICON ${PROJECT_BINARY_DIR}/host/make_icon)
  add_custom_command(
    OUTPUT ${SORAKUSU_MAKE_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/host
    COMMAND ${SORAKUSU_HOST_CXX} -std=c++17 -O2 -o ${SORAKUSU_MAKE_ICON}
            ${PROJECT_SOURCE_DIR}/tools/make_icon.cpp
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_icon.cpp
    VERBATIM)
  add_custom_target(make_icon DEPENDS ${SORAKUSU_MAKE_ICON})
  set(SORAKUSU_MAKE_ICON_DEPENDS make_icon ${SORAKUSU_MAKE_ICON})
else()
  add_executable(make_icon ${PROJECT_SOURCE_DIR}/tools/make_icon.cpp)
  sorakusu_warnings(make_icon)
  set(SORAKUSU_MAKE_ICON $<TARGET_FILE:make_icon>)
  set(SORAKUSU_MAKE_ICON_DEPENDS make_icon)
endif()

# sorakusu_icon(FILE [SIZE [opaque]]): a square PNG of SIZE pixels (16 to 256), with opaque on
# the board's green, or, without a size, the Windows icon. A target of the calling folder must
# list FILE among its sources.
function(sorakusu_icon file)
  get_filename_component(folder ${file} DIRECTORY)
  add_custom_command(
    OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${SORAKUSU_MAKE_ICON} ${file} ${ARGN}
    DEPENDS ${SORAKUSU_MAKE_ICON_DEPENDS}
    VERBATIM)
endfunction()

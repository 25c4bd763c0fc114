# Writes the menu entry at install time: desktop_template with its Exec line naming program
# (relative to the install prefix unless absolute) as the absolute path it is installed to,
# into desktop_file. A path with a character beyond letters, digits and /._+- is quoted, as
# desktop entries quote one: in double quotes, with \ " ` $ escaped by a backslash, and each
# backslash then doubled for the file's own string escapes.
if(NOT IS_ABSOLUTE "${program}")
  set(program "${CMAKE_INSTALL_PREFIX}/${program}")
endif()
set(SORAKUSU_PROGRAM_EXEC "${program}")
if(program MATCHES "[^A-Za-z0-9/._+-]")
  set(quoted "")
  string(LENGTH "${program}" length)
  math(EXPR last "${length} - 1")
  foreach(i RANGE ${last})
    string(SUBSTRING "${program}" ${i} 1 character)
    if(character MATCHES "[\\\\\"`$]")
      string(APPEND quoted "\\${character}")
    else()
      string(APPEND quoted "${character}")
    endif()
  endforeach()
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(SORAKUSU_PROGRAM_EXEC "\"${quoted}\"")
endif()
configure_file("${desktop_template}" "${desktop_file}" @ONLY)

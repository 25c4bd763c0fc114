# Warnings for the project's own targets; errors when SORAKUSU_WERROR is on.
function(sorakusu_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8 $<$<BOOL:${SORAKUSU_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${SORAKUSU_WERROR}>:-Werror>)
  endif()
endfunction()

# Warnings for the project's own targets; errors when SORAKUSU_WERROR is on. For the C++
# sources only: a target's resource script goes to the resource compiler, which knows none of
# these options.
function(sorakusu_warnings target)
  if(MSVC)
    set(options /W4 /utf-8 $<$<BOOL:${SORAKUSU_WERROR}>:/WX>)
  else()
    set(options -Wall -Wextra $<$<BOOL:${SORAKUSU_WERROR}>:-Werror>)
  endif()
  target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${options}>")
endfunction()

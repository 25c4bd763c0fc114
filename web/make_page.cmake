# Writes the site's page SITE/index.html from the page folder PAGE: its index.html with the
# style sheet and the JavaScript modules written into it, so that nothing stands between the
# page and its start but the program's .wasm (each further file costs the browser a request,
# and a graph of modules a round of them per level where the browser cannot preload them).
# The modules, MODULES, each after the ones it imports and main.js last, become one module
# script: each in a function of its own, so that what it does not export stays its own; its
# imports are the names the modules before it export.
#   cmake -DPAGE=<folder> -DSITE=<folder> -DMODULES=<a.js;b.js;...> -P make_page.cmake
set(style_tag "<link rel=\"stylesheet\" href=\"style.css\">")
set(script_tag "<script type=\"module\" src=\"main.js\"></script>")

function(refuse file what)
  message(FATAL_ERROR "make_page: ${PAGE}/${file}: ${what}")
endfunction()

set(script "")
foreach(module IN LISTS MODULES)
  file(READ ${PAGE}/${module} text)
  string(REGEX REPLACE "\nimport {[^}]*} *\n? *from '[^']*';" "" text "\n${text}")
  string(REGEX MATCHALL "\nexport (async )?function [A-Za-z0-9_]+" exported "${text}")
  string(REGEX REPLACE "\nexport (async )?function " "" exported "${exported}")
  string(REGEX REPLACE "\nexport " "\n" text "${text}")
  if(text MATCHES "\n(import|export)[ {]")
    refuse(${module} "only imports of names and exported functions can be joined")
  endif()
  if(text MATCHES "</script|<!--")
    refuse(${module} "</script or <!-- cannot stand in a page's script")
  endif()
  list(JOIN exported ", " names)
  if(names STREQUAL "")
    string(APPEND script "// ${module}\n(() => {${text}})();\n")
  else()
    string(APPEND script "// ${module}\nconst {${names}} = (() => {${text}\nreturn {${names}};\n})();\n")
  endif()
endforeach()

file(READ ${PAGE}/style.css style)
if(style MATCHES "</style")
  refuse(style.css "</style cannot stand in a page's style sheet")
endif()
file(READ ${PAGE}/index.html page)
foreach(tag IN ITEMS style_tag script_tag)
  string(FIND "${page}" "${${tag}}" found)
  if(found EQUAL -1)
    refuse(index.html "no ${${tag}}")
  endif()
endforeach()
string(REPLACE "${style_tag}" "<style>\n${style}</style>" page "${page}")
string(REPLACE "${script_tag}" "<script type=\"module\">\n${script}</script>" page "${page}")
file(WRITE ${SITE}/index.html "${page}")

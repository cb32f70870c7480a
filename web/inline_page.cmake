# Puts the page together into one file that works from file:// as from any
# server: index.html with its style sheet and scripts inlined (the module
# among them, its bytes inside) and each example as a text block.
#   cmake -DPAGE_FOLDER=web -DMODULE=orvexasm.js -DEXAMPLES="a.asm;b.asm" \
#         -DOUTPUT=orvexasm.html -P inline_page.cmake
file(READ "${PAGE_FOLDER}/index.html" page)

# Text inside <style> or <script> ends at the first "</style" or "</script",
# and "<!--" inside a script changes how the browser looks for that end: a
# part that holds one would cut the page.
function(inline_part tag file out)
  file(READ "${file}" text)
  string(TOLOWER "${text}" lower)
  foreach(marker "</${tag}" "<!--")
    string(FIND "${lower}" "${marker}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${file} holds \"${marker}\" and cannot be inlined")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(replace_once marker replacement)
  string(FIND "${page}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "index.html has no ${marker}")
  endif()
  string(REPLACE "${marker}" "${replacement}" replaced "${page}")
  set(page "${replaced}" PARENT_SCOPE)
endfunction()

inline_part(style "${PAGE_FOLDER}/playground.css" style)
replace_once("<link rel=\"stylesheet\" href=\"playground.css\">" "<style>\n${style}</style>")
inline_part(script "${MODULE}" module)
replace_once("<script src=\"orvexasm.js\"></script>" "<script>\n${module}</script>")
inline_part(script "${PAGE_FOLDER}/playground.js" script)
replace_once("<script src=\"playground.js\"></script>" "<script>\n${script}</script>")

set(blocks "")
foreach(example IN LISTS EXAMPLES)
  get_filename_component(name "${example}" NAME)
  inline_part(script "${example}" text)
  string(APPEND blocks "<script type=\"text/plain\" class=\"example\" data-name=\"${name}\">${text}</script>\n")
endforeach()
replace_once("<!-- examples -->" "${blocks}")

file(WRITE "${OUTPUT}.part" "${page}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")

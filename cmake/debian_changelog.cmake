# Makes the Debian changelog of the package from CHANGELOG.md, and gzips it
# the way Debian wants it (gzip -9n: no name, no time stamp, so that two
# builds of one release give the same bytes). Run at build time:
#
#   cmake -DCHANGELOG=CHANGELOG.md -DOUTPUT=changelog.gz -DPACKAGE=orvexasm
#         -DVERSION=1.1.0 "-DMAINTAINER=name <address>" -DGZIP=/bin/gzip
#         -P debian_changelog.cmake
#
# CHANGELOG.md is read as Keep a Changelog writes it: "## [VERSION] - DATE"
# begins a release, "### Added" (or another heading) a group of changes, and
# "- text" an item, whose further lines are indented. "## [Unreleased]" and
# any other text are left out. The newest release must be VERSION, so that
# the package never carries a changelog of another version.

foreach(variable CHANGELOG OUTPUT PACKAGE VERSION MAINTAINER GZIP)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "debian_changelog.cmake needs -D${variable}=...")
  endif()
endforeach()

# CMake lists are strings joined by ";", and "[" and "]" group their
# elements: keep all three out of the way while the text is cut into lines
# and words.
set(semicolon "<semicolon>")
set(open_bracket "<lbracket>")
set(close_bracket "<rbracket>")

function(protect text result)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "[" "${open_bracket}" text "${text}")
  string(REPLACE "]" "${close_bracket}" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

function(unprotect text result)
  string(REPLACE "${semicolon}" ";" text "${text}")
  string(REPLACE "${open_bracket}" "[" text "${text}")
  string(REPLACE "${close_bracket}" "]" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

# "Thu, 24 Dec 2026 00:00:00 +0000" for "2026-12-24" (Sakamoto's weekday).
function(rfc2822_date iso result)
  if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "CHANGELOG.md: the date \"${iso}\" is not YYYY-MM-DD")
  endif()
  set(year ${CMAKE_MATCH_1})
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${result} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# Appends one item to `text`: "    - " and the item's words, cut before
# column 80, each further line indented by six blanks.
function(append_item text item result)
  string(REGEX REPLACE "\\[([^]]*)\\]\\([^)]*\\)" "\\1" item "${item}")  # [text](link)
  string(REPLACE "`" "" item "${item}")
  protect("${item}" item)
  string(REGEX REPLACE " +" ";" words "${item}")
  set(line "    -")
  foreach(word IN LISTS words)
    unprotect("${word}" word)
    string(LENGTH "${line} ${word}" length)
    if(length GREATER 79 AND NOT line MATCHES "^ *-?$")
      string(APPEND text "${line}\n")
      set(line "     ")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  set(${result} "${text}${line}\n" PARENT_SCOPE)
endfunction()

file(READ "${CHANGELOG}" markdown)
protect("${markdown}" markdown)
string(REPLACE "\n" ";" lines "${markdown}")

set(debian "")
set(release "")      # the version being read, empty outside a release
set(changes "")      # its change lines
set(item "")         # the item being read
set(first_release "")

macro(end_item)
  if(NOT item STREQUAL "")
    append_item("${changes}" "${item}" changes)
    set(item "")
  endif()
endmacro()

macro(end_release)
  end_item()
  if(NOT release STREQUAL "")
    if(changes STREQUAL "")
      message(FATAL_ERROR "CHANGELOG.md: release ${release} lists no change")
    endif()
    rfc2822_date("${release_date}" date)
    if(NOT debian STREQUAL "")
      string(APPEND debian "\n")
    endif()
    string(APPEND debian "${PACKAGE} (${release}) unstable; urgency=medium\n\n${changes}\n"
           " -- ${MAINTAINER}  ${date}\n")
    set(release "")
    set(changes "")
  endif()
endmacro()

foreach(line IN LISTS lines)
  unprotect("${line}" line)
  if(line MATCHES "^## ")
    end_release()
    if(line MATCHES "^## \\[([0-9]+\\.[0-9]+\\.[0-9]+)\\] - ([0-9-]+)$")
      set(release "${CMAKE_MATCH_1}")
      set(release_date "${CMAKE_MATCH_2}")
      if(first_release STREQUAL "")
        set(first_release "${release}")
      endif()
    elseif(NOT line MATCHES "^## \\[Unreleased\\]$")
      message(FATAL_ERROR "CHANGELOG.md: \"${line}\" is not \"## [X.Y.Z] - YYYY-MM-DD\"")
    endif()
  elseif(release STREQUAL "")
    # the introduction, or what is not released yet
  elseif(line MATCHES "^### (.+)$")
    end_item()
    string(APPEND changes "  * ${CMAKE_MATCH_1}:\n")
  elseif(line MATCHES "^- (.*)$")
    end_item()
    set(item "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  +(.*)$" AND NOT item STREQUAL "")
    string(APPEND item " ${CMAKE_MATCH_1}")
  else()
    end_item()
  endif()
endforeach()
end_release()

if(NOT first_release STREQUAL VERSION)
  message(FATAL_ERROR "CHANGELOG.md: the newest release is \"${first_release}\", "
                      "the project's version is ${VERSION}: add a section \"## [${VERSION}] - DATE\"")
endif()

get_filename_component(plain "${OUTPUT}" NAME_WLE)
get_filename_component(directory "${OUTPUT}" DIRECTORY)
file(WRITE "${directory}/${plain}" "${debian}")
execute_process(COMMAND "${GZIP}" -9n -c "${directory}/${plain}" OUTPUT_FILE "${OUTPUT}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${directory}/${plain}")
endif()

# Installs the manual page; run by `cmake --install` and by cpack, with the
# variables that packaging.cmake sets before it. The page names the installed
# documentation, so "@ORVEXASM_DOCDIR@" is replaced here, at install time, by
# the documentation folder under the prefix of this install: the configured
# one, the one given with `cmake --install --prefix`, or /usr in the package.
# Then it is gzipped as Debian wants manual pages (gzip -9n: no name, no time
# stamp), when gzip was found.
#
#   orvexasm_manual_template  man/orvexasm.1 in the source tree
#   orvexasm_manual_work      a folder of the build tree for the made page
#   orvexasm_docdir           the documentation folder, relative to the prefix or absolute
#   orvexasm_mandir           the manual folder, likewise
#   orvexasm_gzip             the gzip program, or empty

foreach(dir docdir mandir)
  if(IS_ABSOLUTE "${orvexasm_${dir}}")
    set(${dir} "${orvexasm_${dir}}")
  else()
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${orvexasm_${dir}}")
  endif()
endforeach()

file(READ "${orvexasm_manual_template}" page)
string(REPLACE "@ORVEXASM_DOCDIR@" "${docdir}" page "${page}")
file(MAKE_DIRECTORY "${orvexasm_manual_work}")
set(made "${orvexasm_manual_work}/orvexasm.1")
file(WRITE "${made}" "${page}")
if(orvexasm_gzip)
  execute_process(COMMAND "${orvexasm_gzip}" -9n -c "${made}" OUTPUT_FILE "${made}.gz"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${made}")
  endif()
  set(made "${made}.gz")
endif()
file(INSTALL DESTINATION "${mandir}/man1" TYPE FILE FILES "${made}"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

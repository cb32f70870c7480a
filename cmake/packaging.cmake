# Install rules and the Debian package.
#
#   cmake --install build/default --prefix <dir>
#     bin/orvexasm
#     share/man/man1/orvexasm.1.gz            naming the documents under <dir>
#     share/doc/orvexasm/                     README.md, docs/*.md, copyright, changelog.gz
#     share/orvexasm/editors/                 vim/syntax/orvex.vim, vscode/...
#     share/vim/vimfiles/syntax/orvex.vim     where Debian's Vim looks
#   cpack -G DEB   (in the build directory)   orvexasm_<version>_<arch>.deb, the same under /usr
#
# The package is meant to pass lintian with no error and no warning;
# .ci/steps/package.sh checks that.

include(GNUInstallDirs)
include(CheckLinkerFlag)

set(ORVEXASM_MAINTAINER "orvexasm maintainers <maintainers@orvexasm.invalid>")
find_program(ORVEXASM_GZIP gzip)
if(NOT ORVEXASM_GZIP)
  message(STATUS "gzip not found: the manual page and the changelog are installed uncompressed")
endif()
set(orvexasm_debian_dir ${PROJECT_BINARY_DIR}/debian)

# The program. A stripped install (cpack, `cmake --install --strip`) also
# drops the compiler's .comment and .note sections, as Debian's dh_strip does.
install(TARGETS orvexasm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(CMAKE_STRIP AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:orvexasm>\")
    endif()")
endif()
# Full RELRO, as Debian builds its packages: the relocations are made at
# start and then read-only.
if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  foreach(flag -Wl,-z,relro -Wl,-z,now)
    string(MAKE_C_IDENTIFIER "ORVEXASM_LINKER_${flag}" result)
    check_linker_flag(CXX ${flag} ${result})
    if(${result})
      target_link_options(orvexasm PRIVATE ${flag})
    endif()
  endforeach()
endif()

# glibc's checked forms of the I/O and string functions (__fprintf_chk and
# the like), as Debian builds its packages: only where the compiler
# optimises, which they need; not with the sanitizers, which check more and
# do not mix with them; and not when the flags already choose a level.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT ORVEXASM_SANITIZE AND NOT ORVEXASM_FUZZ
   AND NOT "${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  foreach(target orvexasm_core orvexasm)
    if(TARGET ${target})
      target_compile_definitions(${target} PRIVATE
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    endif()
  endforeach()
endif()

# The manual page, made at install time (cmake/install_manual.cmake).
install(CODE "
  set(orvexasm_manual_template [[${PROJECT_SOURCE_DIR}/man/orvexasm.1]])
  set(orvexasm_manual_work [[${PROJECT_BINARY_DIR}/man]])
  set(orvexasm_docdir [[${CMAKE_INSTALL_DOCDIR}]])
  set(orvexasm_mandir [[${CMAKE_INSTALL_MANDIR}]])
  set(orvexasm_gzip [[${ORVEXASM_GZIP}]])")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_manual.cmake)

# The documentation.
file(GLOB orvexasm_documents CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${orvexasm_documents}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The copyright file in Debian's machine-readable form, made from LICENSE
# (the MIT licence, which that form calls Expat).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE orvexasm_license)
if(NOT orvexasm_license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(Permission is hereby granted.*)$")
  message(FATAL_ERROR "LICENSE is not the MIT licence text with one copyright line")
endif()
set(orvexasm_holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" orvexasm_license_text)
string(REPLACE "\n\n" "\n.\n" orvexasm_license_text "${orvexasm_license_text}")
string(REPLACE "\n" "\n " orvexasm_license_text "${orvexasm_license_text}")
file(WRITE ${orvexasm_debian_dir}/copyright.new
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${PROJECT_NAME}\n"
  "Upstream-Contact: ${ORVEXASM_MAINTAINER}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${orvexasm_holder}\n"
  "License: Expat\n"
  " ${orvexasm_license_text}\n")
configure_file(${orvexasm_debian_dir}/copyright.new ${orvexasm_debian_dir}/copyright COPYONLY)
install(FILES ${orvexasm_debian_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The changelog in Debian's form, made from CHANGELOG.md at build time.
set(orvexasm_changelog ${orvexasm_debian_dir}/changelog)
if(ORVEXASM_GZIP)
  set(orvexasm_changelog ${orvexasm_changelog}.gz)
endif()
add_custom_command(
  OUTPUT ${orvexasm_changelog}
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DOUTPUT=${orvexasm_changelog} -DPACKAGE=${PROJECT_NAME} -DVERSION=${PROJECT_VERSION}
          -DMAINTAINER=${ORVEXASM_MAINTAINER} -DGZIP=${ORVEXASM_GZIP}
          -P ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
  COMMENT "Making the Debian changelog from CHANGELOG.md"
  VERBATIM)
add_custom_target(orvexasm_changelog ALL DEPENDS ${orvexasm_changelog})
install(FILES ${orvexasm_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The editor files, made by make_editor_files and kept in the source tree.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/editors/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orvexasm/editors)
install(FILES ${PROJECT_SOURCE_DIR}/editors/vim/syntax/orvex.vim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/syntax)

set(CPACK_PACKAGE_NAME orvexasm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "orvexasm turns assembly sources for the ORVEX processor, a 16-bit
processor whose program memory is built from FPGA block RAMs, into the
words of that memory. It writes a listing with the address and words of
every source line, and a file that loads the program: UCF INIT lines for
one, two or four block RAMs, or a hex image with a checksum.

It runs as a console dialogue that asks for the source and shows every
line and every error as it assembles, or as a command-line tool for
builds and editors, with compiler-style diagnostics, warnings and exit
statuses. The package also holds the manual
page, the language reference and syntax highlighting for Vim and VS Code.")
set(CPACK_PACKAGE_CONTACT "${ORVEXASM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVEXASM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The C and C++ runtime libraries the program links: found by
# dpkg-shlibdeps where it is installed, else named by hand.
find_program(ORVEXASM_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ORVEXASM_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
set(CPACK_GENERATOR DEB)
# Installed with DESTDIR, so that CMAKE_INSTALL_PREFIX is /usr while the
# package is made and the manual page names /usr/share/doc/orvexasm.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

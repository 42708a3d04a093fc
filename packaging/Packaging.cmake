# The desktop package: `cpack -G DEB` in a build configured with CMAKE_INSTALL_PREFIX=/usr
# and CMAKE_INSTALL_BINDIR=games (scripts/package.sh does that with Debian's hardening
# flags, then runs cpack).
# The programs, the desktop entry and the scalable icon install with the window
# (platform/sdl); this adds the icon in the hicolor sizes, the AppStream metainfo, the man
# page, and the copyright and changelog files Debian asks of every package.
if(NOT TARGET pairtrace-window)
  message(STATUS "pairtrace: no desktop window, so no desktop package")
  return()
endif()

set(PT_PKG_SRC ${CMAKE_CURRENT_LIST_DIR})
set(PT_PKG_OUT ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${PT_PKG_OUT})
# Software centres key the game by this; it must never change once published.
set(PAIRTRACE_APP_ID io.github.pairtrace.pairtrace)
set(PAIRTRACE_MAINTAINER "pairtrace developers <maintainers@pairtrace.invalid>"
    CACHE STRING "The package's Maintainer field: Name <address>")

# The changelog's and the metainfo's newest entries name the version being built.
file(STRINGS ${PT_PKG_SRC}/changelog pt_changelog_top LIMIT_COUNT 1)
if(NOT pt_changelog_top MATCHES "^pairtrace \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with \"${pt_changelog_top}\"; add an entry for ${PROJECT_VERSION}")
endif()
file(READ ${PT_PKG_SRC}/pairtrace.metainfo.xml pt_metainfo)
if(NOT pt_metainfo MATCHES "<releases>[ \n]*<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "packaging/pairtrace.metainfo.xml: the first <release> is not ${PROJECT_VERSION}")
endif()
# Debian keeps games' programs in /usr/games; `pairtrace` looks there for the window too.
if(NOT CMAKE_INSTALL_FULL_BINDIR STREQUAL "/usr/games")
  message(STATUS "pairtrace: programs install to ${CMAKE_INSTALL_FULL_BINDIR}; for the package (cpack) "
                 "configure with -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games")
endif()

configure_file(${PT_PKG_SRC}/pairtrace.metainfo.xml ${PT_PKG_OUT}/${PAIRTRACE_APP_ID}.metainfo.xml @ONLY)
configure_file(${PT_PKG_SRC}/pairtrace.6 ${PT_PKG_OUT}/pairtrace.6 @ONLY)

# Compressed as Debian's tools do: best compression, no name or time stamp inside.
set(pt_gz_outputs)
foreach(pt_gz IN ITEMS "${PT_PKG_OUT}/pairtrace.6" "${PT_PKG_SRC}/changelog")
  get_filename_component(pt_gz_name ${pt_gz} NAME)
  add_custom_command(OUTPUT ${PT_PKG_OUT}/${pt_gz_name}.gz
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${pt_gz} ${PT_PKG_OUT}/${pt_gz_name}.gz
    DEPENDS ${pt_gz} VERBATIM)
  list(APPEND pt_gz_outputs ${PT_PKG_OUT}/${pt_gz_name}.gz)
endforeach()
file(CREATE_LINK pairtrace.6.gz ${PT_PKG_OUT}/pairtrace-window.6.gz SYMBOLIC)

# The hicolor sizes, drawn from the scalable icon.
set(PT_ICON_SVG ${PROJECT_SOURCE_DIR}/share/icons/hicolor/scalable/apps/pairtrace.svg)
set(PT_ICON_SIZES 16 22 24 32 48 64 128 256 512)
find_program(RSVG_CONVERT rsvg-convert)
set(pt_icon_outputs)
if(RSVG_CONVERT)
  foreach(size IN LISTS PT_ICON_SIZES)
    set(png ${PT_PKG_OUT}/icons/${size}x${size}/pairtrace.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PT_PKG_OUT}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${PT_ICON_SVG}
      DEPENDS ${PT_ICON_SVG} VERBATIM)
    list(APPEND pt_icon_outputs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(STATUS "pairtrace: rsvg-convert (librsvg2-bin) not found: the package would get the scalable icon only")
endif()
add_custom_target(pairtrace_package_files ALL DEPENDS ${pt_gz_outputs} ${pt_icon_outputs})

install(FILES ${PT_PKG_OUT}/${PAIRTRACE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PT_PKG_OUT}/pairtrace.6.gz ${PT_PKG_OUT}/pairtrace-window.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PT_PKG_SRC}/copyright ${PT_PKG_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pairtrace)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PAIRTRACE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word puzzle: trace the partner word on a board of letters")
set(CPACK_PACKAGE_DESCRIPTION
  "pairtrace is a word puzzle in three games: antonyms, homophones and synonyms.
Each level shows a word, and its partner (its opposite, its sound-alike or its
near-twin) hides on a five-by-five board of letters along a chain of touching
cells. Trace it to finish the level; levels earn coins and coins buy hints.

The package holds the game in a window (pairtrace-window, on SDL2) and
pairtrace, which starts it or runs the game from a script with no window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window draws its text in DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

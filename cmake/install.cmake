# What `cmake --install` puts where: the programs in bin/, the front-end
# modules in lib/yrk/ (or the system's LIBDIR/yrk), the demo world and
# its companions in share/yrk/worlds/ (an installed yrk with no world named
# opens it), the manual page, the desktop entry and the icon.
include(GNUInstallDirs)

if(NOT DEFINED YRK_DEMO_WORLD_FILES)
  set(YRK_DEMO_WORLD_FILES
    ${CMAKE_BINARY_DIR}/worlds/DEFAULT.YRK
    ${CMAKE_BINARY_DIR}/worlds/DEFAULT.CFG
    ${CMAKE_BINARY_DIR}/worlds/DEFAULT.HLP)
endif()

install(TARGETS ${YRK_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The front-end modules go to LIBDIR/yrk; the program finds them from its
# own place, by the relative path from BINDIR compiled into it.
set(YRK_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/yrk)
install(TARGETS yrk-window yrk-terminal yrk-pictures LIBRARY DESTINATION ${YRK_MODULE_INSTALL_DIR})
file(RELATIVE_PATH YRK_MODULE_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/yrk)
target_compile_definitions(yrk_modules PRIVATE YRK_MODULE_DIR="${YRK_MODULE_DIR_FROM_BIN}")
install(FILES ${YRK_DEMO_WORLD_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/yrk/worlds)
install(FILES ${CMAKE_SOURCE_DIR}/data/yrk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/yrk.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page is made from the program's own --help and --version, with
# the sections of data/yrk.h2m added, so it never disagrees with them.
find_program(YRK_HELP2MAN help2man)
if(YRK_HELP2MAN)
  set(YRK_MAN_PAGE ${CMAKE_BINARY_DIR}/yrk.1)
  add_custom_command(OUTPUT ${YRK_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/no-settings
      ${YRK_HELP2MAN} --no-info --no-discard-stderr --section 1
      --name "engine for text-mode tile-based adventure worlds"
      --include ${CMAKE_SOURCE_DIR}/data/yrk.h2m --output ${YRK_MAN_PAGE} $<TARGET_FILE:yrk>
    DEPENDS yrk ${CMAKE_SOURCE_DIR}/data/yrk.h2m
    COMMENT "Writing the manual page yrk.1")
  add_custom_target(yrk_man_page ALL DEPENDS ${YRK_MAN_PAGE})
  install(FILES ${YRK_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man is missing: the manual page is not built or installed")
endif()

# The file name an installed yrk opens when no world is named.
foreach(file IN LISTS YRK_DEMO_WORLD_FILES)
  if(file MATCHES "\\.[Yy][Rr][Kk]$")
    get_filename_component(YRK_DEMO_WORLD_NAME ${file} NAME)
    break()
  endif()
endforeach()
target_compile_definitions(yrk PRIVATE YRK_DEMO_WORLD="${YRK_DEMO_WORLD_NAME}")

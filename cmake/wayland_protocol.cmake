# SPDX-License-Identifier: MIT
# wayland_client_protocol(TARGET XML): adds to TARGET the client glue that wayland-scanner
# generates from the protocol description XML (a header and the interface code), the header
# on TARGET's include path and its users'. Included by each folder that needs it.
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WaylandClient REQUIRED IMPORTED_TARGET GLOBAL wayland-client)
# Cached, so that the function finds it from every folder.
pkg_get_variable(scanner wayland-scanner wayland_scanner)
if(scanner)
  set(WAYLAND_SCANNER ${scanner} CACHE FILEPATH "wayland-scanner, which writes a protocol's client glue")
endif()
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

function(wayland_client_protocol target xml)
  get_filename_component(name ${xml} NAME_WE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/protocols)
  add_custom_command(
    OUTPUT ${dir}/${name}-client-protocol.h ${dir}/${name}-protocol.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${dir}/${name}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${dir}/${name}-protocol.c
    DEPENDS ${xml}
    VERBATIM)
  target_sources(${target} PRIVATE ${dir}/${name}-client-protocol.h ${dir}/${name}-protocol.c)
  target_include_directories(${target} PUBLIC ${dir})
  target_link_libraries(${target} PUBLIC PkgConfig::WaylandClient)
endfunction()

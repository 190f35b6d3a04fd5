# SPDX-License-Identifier: MIT
# fennory_macos_bundle(TARGET): makes TARGET the application bundle, its Info.plist filled in from
# the program's identity (cmake/build_info.cmake), signed after every build.
#
# The signature is ad hoc (codesign's identity "-"): the notification centre grants nothing to
# an unsigned bundle, and the linker's own ad-hoc signature covers the program but not the
# bundle around it (its Info.plist and resources). A build for other people's Macs is signed
# anew with a Developer ID once Qt is inside it (README). The bundle has no entitlements: it
# runs outside the App Sandbox, where launchd reads the launch agent it writes for start at login.
#
# The oldest macOS the bundle claims is the deployment target (10.15 unless set), or the one Qt's
# own libraries were built for when that is newer: Homebrew's Qt needs a recent macOS, and a
# bundle that claimed less would fail to start there with a loader error instead of the
# Finder's plain refusal.
function(fennory_macos_bundle target)
  set(FENNORY_MACOS_MINIMUM ${CMAKE_OSX_DEPLOYMENT_TARGET})
  get_target_property(qt_core Qt6::Core LOCATION)
  find_program(OTOOL otool)
  if(OTOOL AND qt_core)
    execute_process(COMMAND ${OTOOL} -l ${qt_core} OUTPUT_VARIABLE load_commands ERROR_QUIET)
    string(REGEX MATCH "minos[ \t]+([0-9.]+)" qt_minimum "${load_commands}")
    if(qt_minimum AND CMAKE_MATCH_1 VERSION_GREATER FENNORY_MACOS_MINIMUM)
      message(STATUS "Qt needs macOS ${CMAKE_MATCH_1}; the bundle asks for it")
      set(FENNORY_MACOS_MINIMUM ${CMAKE_MATCH_1})
    endif()
  endif()
  set(plist ${CMAKE_CURRENT_BINARY_DIR}/${target}-Info.plist)
  configure_file(${PROJECT_SOURCE_DIR}/data/macos/Info.plist ${plist} @ONLY)
  set_target_properties(${target} PROPERTIES
    MACOSX_BUNDLE ON
    MACOSX_BUNDLE_INFO_PLIST ${plist})

  find_program(CODESIGN codesign REQUIRED)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CODESIGN} --force --sign - $<TARGET_BUNDLE_DIR:${target}>
    VERBATIM)
endfunction()

# SPDX-License-Identifier: MIT
# The program's identity, written once: the build info header and the data files take it from here.
set(FENNORY_APP_NAME Fennory)
set(FENNORY_APP_ID org.fennory.Fennory)
set(FENNORY_VERSION 0.1.0)
set(FENNORY_BUILD_NUMBER 1 CACHE STRING "Monotonic build number compared with the published one")

# BuildInfo: an interface target whose build_info.h defines FENNORY_APP_NAME, FENNORY_APP_ID,
# FENNORY_VERSION and FENNORY_BUILD_NUMBER as string literals.
function(fennory_build_info_target)
  set(folder ${CMAKE_BINARY_DIR}/generated/build_info)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/build_info.h.in ${folder}/build_info.h @ONLY)
  add_library(BuildInfo INTERFACE)
  target_include_directories(BuildInfo INTERFACE ${folder})
endfunction()

# SPDX-License-Identifier: MIT
# Stops the configuration when the cloud project's values are not of the form the program
# accepts at run time (optionsProblem in plugins/cloud_core), so that no built program can fail
# its cloud start-up step on them. Messages name the option, never its value. Runs inside the
# project's configuration, or on its own: cmake -D FENNORY_FIREBASE_...=... -P this file.

function(fennory_check_firebase_options)
  set(project_options FENNORY_FIREBASE_API_KEY FENNORY_FIREBASE_APP_ID FENNORY_FIREBASE_MESSAGING_SENDER_ID
      FENNORY_FIREBASE_PROJECT_ID FENNORY_FIREBASE_STORAGE_BUCKET FENNORY_FIREBASE_OAUTH_CLIENT_ID
      FENNORY_FIREBASE_BUNDLE_ID)
  set(configured FALSE)
  foreach(name IN LISTS project_options)
    if(NOT "${${name}}" STREQUAL "")
      set(configured TRUE)
    endif()
  endforeach()
  if(NOT configured)
    if(NOT "${FENNORY_ANALYTICS_API_SECRET}" STREQUAL "")
      message(FATAL_ERROR "FENNORY_ANALYTICS_API_SECRET is set, but no cloud project: set the FENNORY_FIREBASE_* options too")
    endif()
    return()
  endif()
  string(LENGTH "${FENNORY_FIREBASE_API_KEY}" key_length)
  if(NOT key_length EQUAL 39 OR NOT "${FENNORY_FIREBASE_API_KEY}" MATCHES "^AIza[A-Za-z0-9_-]+$")
    message(FATAL_ERROR "FENNORY_FIREBASE_API_KEY is not 39 letters, digits, '-' or '_' beginning with AIza")
  endif()
  if(NOT "${FENNORY_FIREBASE_APP_ID}" MATCHES "^1:[0-9]+:[a-z]+:[0-9a-f]+$")
    message(FATAL_ERROR "FENNORY_FIREBASE_APP_ID is not of the form 1:<digits>:<platform>:<hex>")
  endif()
  string(LENGTH "${FENNORY_FIREBASE_PROJECT_ID}" project_length)
  if(project_length LESS 6 OR project_length GREATER 30
     OR NOT "${FENNORY_FIREBASE_PROJECT_ID}" MATCHES "^[a-z][a-z0-9-]*[a-z0-9]$")
    message(FATAL_ERROR "FENNORY_FIREBASE_PROJECT_ID is not 6 to 30 lower-case letters, digits or '-'")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  fennory_check_firebase_options()
endif()

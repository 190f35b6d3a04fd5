# SPDX-License-Identifier: MIT
# fennory_objcxx(TARGET SOURCES files.mm... FRAMEWORKS names...): the Objective-C++ files of the
# macOS configuration. On a Mac they are compiled under ARC and linked with their frameworks. In
# the Mac source set built on Linux each is replaced by its stand-in of the same name in
# tests/mac_source_set/stand_ins/, and is compiled for errors with clang against GNUstep's
# headers and our own declarations of what GNUstep lacks (tests/mac_source_set/apple/), as the
# test objcxx_<name>, with the target's own include paths and definitions.
function(fennory_objcxx target)
  cmake_parse_arguments(O "" "" "SOURCES;FRAMEWORKS" ${ARGN})
  if(APPLE)
    target_sources(${target} PRIVATE ${O_SOURCES})
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:OBJCXX>:-fobjc-arc>)
    list(TRANSFORM O_FRAMEWORKS PREPEND "-framework ")
    target_link_libraries(${target} PRIVATE ${O_FRAMEWORKS})
    return()
  endif()
  set(mac_set ${PROJECT_SOURCE_DIR}/tests/mac_source_set)
  set(defines "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  foreach(source IN LISTS O_SOURCES)
    get_filename_component(name ${source} NAME_WE)
    target_sources(${target} PRIVATE ${mac_set}/stand_ins/${name}.cpp)
    if(BUILD_TESTING)
      add_test(NAME objcxx_${name}
        COMMAND ${mac_set}/objcxx_check.sh ${CMAKE_CURRENT_SOURCE_DIR}/${source}
                "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,;-I>"
                "$<$<BOOL:${defines}>:-D$<JOIN:${defines},;-D>>"
        COMMAND_EXPAND_LISTS)
      set_tests_properties(objcxx_${name} PROPERTIES TIMEOUT 60)
    endif()
  endforeach()
endfunction()

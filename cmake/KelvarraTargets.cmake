# Warnings are errors in our own code only.
set(KELVARRA_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

function(kelvarra_apply_common target)
  target_compile_options(${target} PRIVATE ${KELVARRA_WARNINGS})
  target_compile_definitions(${target} PRIVATE
    KELVARRA_CONTENT_DIR="${KELVARRA_CONTENT_DIR}"
    KELVARRA_PACKAGED_DIR="${KELVARRA_PACKAGED_DIR}"
    KELVARRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(KELVARRA_DEVELOPMENT)
    target_compile_definitions(${target} PRIVATE KELVARRA_DEVELOPMENT_BUILD=1)
  endif()
endfunction()

# kelvarra_library(name GLOBS pattern... DEPS target...)
# A group whose folder has no .cpp yet (templates only) becomes an interface library.
function(kelvarra_library name)
  cmake_parse_arguments(ARG "" "" "GLOBS;DEPS" ${ARGN})
  set(sources)
  foreach(pattern IN LISTS ARG_GLOBS)
    if(pattern MATCHES "\\*")
      string(REPLACE "/*.cpp" "" dir "${pattern}")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    else()
      file(GLOB found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${pattern}")
    endif()
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    kelvarra_apply_common(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

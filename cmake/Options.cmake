# Compiler settings shared by every target of the project.
add_library(vw_options INTERFACE)
# Sources are UTF-8; every text the program speaks is Windows-1252.
target_compile_options(vw_options INTERFACE -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(vw_options INTERFACE -fexec-charset=CP1252)
else()
  # clang knows no other execution character set; its builds (the fuzzers)
  # only look for crashes, so texts staying UTF-8 there does no harm.
  message(STATUS "Texts stay UTF-8 in this ${CMAKE_CXX_COMPILER_ID} build")
endif()
if(VW_FUZZ)
  target_compile_options(vw_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr)
  target_link_options(vw_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(vw_options INTERFACE POINTERHOLDER_TRANSITION=4
  VW_VERSION="${PROJECT_VERSION}")
if(VW_SANITIZE)
  target_compile_options(vw_options INTERFACE -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer)
  target_link_options(vw_options INTERFACE -fsanitize=address,undefined)
endif()

# Adds the library vw_<name> from every .cpp in src/<name>/.
function(vw_subsystem name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    # A subsystem not yet written still gives a library to link against.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_vacio.cpp)
    file(WRITE ${stub} "")
    set(srcs ${stub})
  endif()
  add_library(vw_${name} STATIC ${srcs})
  target_include_directories(vw_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(vw_${name} PUBLIC vw_options)
endfunction()

# The web build: the same sources through Debian's emscripten, linked to the libraries
# scripts/web-deps built from Debian's sources (HP_WEB_DEPS, its prefix). The page goes to
# HP_WEB_PAGE_DIR: index.html and the rest of web/, the program's .js, .wasm and .data, and
# a service worker keyed by the build.
set(HP_WEB_DEPS "" CACHE PATH "The prefix scripts/web-deps printed")
set(HP_WEB_PAGE_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
if(NOT HP_WEB_DEPS OR NOT EXISTS "${HP_WEB_DEPS}/lib/cmake/SDL2")
  message(FATAL_ERROR "HP_WEB_DEPS is '${HP_WEB_DEPS}': set it to the prefix scripts/web-deps "
                      "prints (make web does)")
endif()
# Before the sysroot, whose SDL2 package file stands for emscripten's downloaded port.
list(PREPEND CMAKE_FIND_ROOT_PATH "${HP_WEB_DEPS}")
# emcc puts its old SDL 1 headers first on every compile unless told there is none.
add_compile_options(-sUSE_SDL=0)
add_link_options(-sUSE_SDL=0)

if(NOT EXISTS "${CMAKE_SYSROOT}/include/c++/v1/coroutine" AND
   NOT EXISTS "${EMSCRIPTEN_SYSROOT}/include/c++/v1/coroutine")
  include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)
  # The compiler takes them from std::experimental, and says so in a warning.
  add_compile_options(-Wno-deprecated-experimental-coroutine)
endif()
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web-include/web-compat.h")

# The game reports bad content by exception (JSON parse errors, the command line): catching
# must work, so every file is built with it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Header-only, copied from Debian's packages into the prefix.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${HP_WEB_DEPS}/include")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${HP_WEB_DEPS}/include")

# The page: the program linked with the content packed beside it and the shell's files.
function(hp_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY
                                                            "${HP_WEB_PAGE_DIR}")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=2
    -sENVIRONMENT=web
    -lidbfs.js
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    # The compiled catalogues, where an installed game keeps them.
    "SHELL:--preload-file ${HP_CATALOGUES}@/content/locale"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']"
    # What SDL2's own JavaScript calls, which emscripten's SDL2 port would have asked for.
    # (A file: their names start with $, which no shell or make quoting passes whole.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/sdl2-library.json")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js)
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content_files})
  # Every build, cheap: the shell's files copied and the worker keyed to what is served.
  add_custom_target(${target}-page ALL
    COMMAND ${CMAKE_COMMAND} -DWEB=${web} -DPAGE=${HP_WEB_PAGE_DIR} -DNAME=${target}
            -P ${CMAKE_SOURCE_DIR}/cmake/WebPage.cmake
    COMMENT "Laying out the page in ${HP_WEB_PAGE_DIR}" VERBATIM)
  add_dependencies(${target}-page ${target})
endfunction()

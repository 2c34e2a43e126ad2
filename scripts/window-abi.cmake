# Writes the window module's ABI key: the build's own settings and a hash of every header
# the module is compiled against, so a module left from another build is refused by name
# rather than called with the wrong layouts.
#   cmake -DOUT=file.h -DSETTINGS=text -DHEADERS='a.h|b.h' -P window-abi.cmake
set(text "${SETTINGS}")
string(REPLACE "|" ";" headers "${HEADERS}")
foreach(header IN LISTS headers)
  file(READ "${header}" body)
  string(APPEND text "\n${header}\n${body}")
endforeach()
string(SHA256 hash "${text}")
string(SUBSTRING "${hash}" 0 16 hash)
set(content "#pragma once\n#define HP_WINDOW_ABI \"${hash}\"\n")
# Rewritten only when it changes, so an unchanged key rebuilds nothing.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${content}")

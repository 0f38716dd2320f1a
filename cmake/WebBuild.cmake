# The browser build's flags, for all of its code (ours and the libraries'), then its libraries.
# Included by the top level before any target is made.

# -O2, not -Os: on the school, -Os made orbel.wasm a quarter smaller but each frame's work about
# three times slower (see the README's web section).
set(ORBEL_WEB_OPTIMIZE -O2 CACHE STRING "Optimisation of the web build (-O2, -Os, -O3...)")
foreach(_lang C CXX)
  set(CMAKE_${_lang}_FLAGS_RELEASE "${ORBEL_WEB_OPTIMIZE} -DNDEBUG")
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "${ORBEL_WEB_OPTIMIZE}")

# The code catches exceptions (its JSON and XML readers do), which emscripten leaves off
# unless asked. WebAssembly's own exceptions give a smaller and no slower program than
# emscripten's JavaScript ones, in every browser with WebGL 2 since 2022 (Chrome 95, Firefox
# 100, Safari 15.2); OFF builds for older ones.
option(ORBEL_WEB_WASM_EXCEPTIONS "Use WebAssembly exceptions (else JavaScript-based ones)" ON)
if(ORBEL_WEB_WASM_EXCEPTIONS)
  set(_exceptions -fwasm-exceptions)
else()
  set(_exceptions -fexceptions)
endif()
add_compile_options(${_exceptions})
add_link_options(${_exceptions})

include(WebDependencies)

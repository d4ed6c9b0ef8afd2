# Warnings for our own targets only; Qt's and GoogleTest's headers come in as system headers.
# No -Wnull-dereference: at -O2 GCC 12 reports false positives inside libstdc++ streams.
function(ftpd_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wconversion -Wsign-conversion -Wformat=2)
endfunction()

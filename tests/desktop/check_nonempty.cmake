# cmake -DFILE=<path> -P check_nonempty.cmake: fails unless the file exists and is not empty.
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "${FILE}: missing")
endif()
file(SIZE "${FILE}" size)
if(size EQUAL 0)
  message(FATAL_ERROR "${FILE}: empty")
endif()
message(STATUS "${FILE}: ${size} bytes")

# `cordon check DIR` on a broken folder: exit code 1 (not a crash) and the
# report names the file.
execute_process(COMMAND ${CORDON} check ${DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "1")
  message(FATAL_ERROR "cordon check exited with '${rc}', expected 1\n${out}${err}")
endif()
if(NOT out MATCHES "project.json: parse error at line 1")
  message(FATAL_ERROR "the report does not name project.json:\n${out}")
endif()

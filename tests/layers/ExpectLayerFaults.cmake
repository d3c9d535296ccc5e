# Runs the layer check on the fixture tree and compares what it reports.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -DLAYERS=${LAYERS} -DSRC=${SRC} -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with faults:\n${out}")
endif()
set(expected
    "low/base/Base.h includes low/Low.h: low/base does not list low"
    "high/High.cpp includes low/base/Base.h: high does not list low/base"
    "high/High.h includes other/Thing.h: high does not list other"
    "other/Thing.h: its folder is not in the layer table"
    "Layers: 4 include")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing '${line}' in:\n${out}")
  endif()
endforeach()
foreach(allowed "High.cpp includes low/Low.h" "Low.h includes low/base/Base.h"
        "includes high/High.h")
  string(FIND "${out}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "an allowed include was reported ('${allowed}'):\n${out}")
  endif()
endforeach()

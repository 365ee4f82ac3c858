# The layer check on tests/fixtures/layers/: the build fails, and the message names exactly
# the includes that break the layers, each once, and none of the allowed ones.
# Run as: cmake -DWORK=<scratch folder> -DGENERATOR=.. -DCXX=.. -P this
set(fixture ${CMAKE_CURRENT_LIST_DIR}/../fixtures/layers)
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${fixture} -B ${WORK} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
          -DKELVORA_CMAKE_DIR=${CMAKE_CURRENT_LIST_DIR}/../../cmake
  RESULT_VARIABLE configured OUTPUT_VARIABLE configureOutput ERROR_VARIABLE configureOutput)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the fixture does not configure:\n${configureOutput}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${WORK} --target kelvora_layer_check
  RESULT_VARIABLE built OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(built EQUAL 0)
  message(FATAL_ERROR "the check let the fixture's wrong includes pass:\n${output}")
endif()

set(expected
    "src/hub.cpp (core) includes \"top/top.h\" of top: core may include only core, low"
    "src/a/calls_up.cpp includes \"b/b.h\": in core, a/ may include only"
    "src/a/uses_the_system.cpp (core) includes <unistd.h>: core uses only the C++ standard library"
    "src/b/includes_above.cpp (core) includes \"top/top.h\" of top"
    "src/b/includes_nothing.cpp: \"nowhere.h\" is no header of src/"
    "src/stray/stray.cpp: its folder belongs to no layer")
set(failures "")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    string(APPEND failures "missing: ${line}\n")
  endif()
endforeach()
# One line per fault: as many as expected, so no allowed include is among them.
string(REGEX MATCHALL "\n    src/[^\n]*" faultLines "${output}")
list(LENGTH faultLines faults)
list(LENGTH expected wanted)
if(NOT faults EQUAL wanted)
  string(APPEND failures "${faults} faults reported, ${wanted} expected\n")
endif()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}in:\n${output}")
endif()

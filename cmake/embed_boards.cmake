# Writes a C++ source holding every board file of BOARD_DIR, so that the built-in
# boards travel inside the program. Run as: cmake -DBOARD_DIR=.. -DOUTPUT=.. -P this
file(GLOB boards "${BOARD_DIR}/*.json")
list(SORT boards)
set(body "")
foreach(path IN LISTS boards)
  get_filename_component(name "${path}" NAME_WE)
  file(READ "${path}" text)
  string(APPEND body "    {\"${name}\", R\"KELVORA_BOARD(${text})KELVORA_BOARD\"},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from boards/*.json at build time.\n#include \"sim/builtin_boards.h\"\n\nnamespace kelvora::sim {\n\nconst std::vector<BuiltinBoard>& BuiltinBoards() {\n    static const std::vector<BuiltinBoard> boards = {\n${body}    };\n    return boards;\n}\n\n}  // namespace kelvora::sim\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)

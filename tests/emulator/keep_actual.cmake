# What a run printed, kept when it is not its expected file: in the test's
# build folder (a script's current folder), never beside the expected file
# in the source tree.  One expected file can serve several libraries (the
# parts zrk_part_test runs), so each library has a folder of its own.
#   zrk_keep_actual(EXPECTED LIBRARY OUTPUT VARIABLE): VARIABLE names the
#   file written.
function(zrk_keep_actual expected library output variable)
  get_filename_component(name "${expected}" NAME)
  get_filename_component(owner "${library}" NAME)
  set(path "${CMAKE_CURRENT_BINARY_DIR}/actual/${owner}/${name}")
  string(REPLACE "//" "/" path "${path}")
  file(WRITE "${path}" "${output}")
  set(${variable} "${path}" PARENT_SCOPE)
endfunction()

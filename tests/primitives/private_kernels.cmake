# Fails when one of Objects offers the linker any code, or runs some at start-up: the linker could
# then hand AVX instructions to a processor without them.
foreach(Object IN LISTS Objects)
  execute_process(COMMAND ${Nm} --defined-only ${Object}
    OUTPUT_VARIABLE Symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL " [TW] [^\n]*|_GLOBAL__sub_I[^\n]*" Shared "${Symbols}")
  if(Shared OR NOT Symbols MATCHES "Kernels")
    message(FATAL_ERROR "${Object} must offer its table alone: ${Shared}")
  endif()
endforeach()

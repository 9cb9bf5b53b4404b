# Starts the program with a terminal number and an operation code that names no window, through
# EMULADOR when given (wine, for the Windows build).
execute_process(
  COMMAND ${EMULADOR} ${PROGRAMA} 12 XYZ
  RESULT_VARIABLE status
  OUTPUT_VARIABLE saida
  ERROR_VARIABLE erros
  TIMEOUT 30)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "expected exit status 0, got '${status}'; stderr: ${erros}")
endif()
if(NOT saida STREQUAL "")
  message(FATAL_ERROR "expected no output, got: ${saida}")
endif()

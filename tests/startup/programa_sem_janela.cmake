# Starts the program with ARGUMENTOS (separated by commas: a terminal number, an operation code
# that names no window, maybe more), through EMULADOR when given (wine, for the Windows build): it
# must end by itself, silently, with status 0.
string(REPLACE "," ";" ARGUMENTOS "${ARGUMENTOS}")
execute_process(
  COMMAND ${EMULADOR} ${PROGRAMA} ${ARGUMENTOS}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE saida
  ERROR_VARIABLE erros
  TIMEOUT 30)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${ARGUMENTOS}: expected exit status 0, got '${status}'; stderr: ${erros}")
endif()
if(NOT saida STREQUAL "")
  message(FATAL_ERROR "${ARGUMENTOS}: expected no output, got: ${saida}")
endif()

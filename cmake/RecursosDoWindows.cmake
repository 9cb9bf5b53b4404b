# The Windows resources of a program that we ship: a version resource (product, description,
# version from the project's version, copyright) and, when given, the program's icon. Elsewhere
# it does nothing, so callers need no platform test.
#
#   recursos_do_windows(TARGET "File description" [ICONE path/to/file.ico])
set(RECURSO_PRODUTO "Comunicador")
set(RECURSO_EMPRESA "Comunicador")
set(RECURSO_COPYRIGHT "Copyright (C) 2026 Comunicador")

function(recursos_do_windows alvo descricao)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "ICONE" "")
  set(RECURSO_NOME ${alvo})
  set(RECURSO_DESCRICAO "${descricao}")
  if(ARG_ICONE)
    # The name Qt's windows platform looks for as the windows' default icon.
    set(LINHA_DO_ICONE "IDI_ICON1 ICON \"${ARG_ICONE}\"")
  else()
    set(LINHA_DO_ICONE "")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${alvo}_versao.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/versao.rc.in ${rc} @ONLY)
  target_sources(${alvo} PRIVATE ${rc})
endfunction()

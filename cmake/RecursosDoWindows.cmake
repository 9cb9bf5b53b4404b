# The Windows resources of a program that we ship: a version resource (product, description,
# version from the project's version, copyright), an application manifest (cmake/manifesto.xml.in:
# run as the user who started it, the Windows versions it knows) and, when given, the program's
# icon. A program with windows says DPI_POR_MONITOR: it is aware of each monitor's scale (per
# monitor, v2), as Qt itself asks for. Elsewhere it does nothing, so callers need no platform test.
#
#   recursos_do_windows(TARGET "File description" [ICONE path/to/file.ico] [DPI_POR_MONITOR])
set(RECURSO_PRODUTO "Comunicador")
set(RECURSO_EMPRESA "Comunicador")
set(RECURSO_COPYRIGHT "Copyright (C) 2026 Comunicador")

function(recursos_do_windows alvo descricao)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 ARG "DPI_POR_MONITOR" "ICONE" "")
  set(RECURSO_NOME ${alvo})
  set(RECURSO_DESCRICAO "${descricao}")
  if(ARG_ICONE)
    # The name Qt's windows platform looks for as the windows' default icon.
    set(LINHA_DO_ICONE "IDI_ICON1 ICON \"${ARG_ICONE}\"")
  else()
    set(LINHA_DO_ICONE "")
  endif()
  if(ARG_DPI_POR_MONITOR)
    # Qt asks for the same when it starts; Windows keeps what the manifest set and refuses a
    # later change, so the two agree.
    set(BLOCO_DPI [=[  <application xmlns="urn:schemas-microsoft-com:asm.v3">
    <windowsSettings>
      <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>
      <dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>
    </windowsSettings>
  </application>
]=])
  else()
    set(BLOCO_DPI "")
  endif()
  set(manifesto ${CMAKE_CURRENT_BINARY_DIR}/${alvo}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/manifesto.xml.in ${manifesto} @ONLY)
  set(RECURSO_MANIFESTO ${manifesto})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${alvo}_versao.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/versao.rc.in ${rc} @ONLY)
  target_sources(${alvo} PRIVATE ${rc})
  # The resource compiler does not know that the manifest is read into the resource.
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${manifesto})
endfunction()

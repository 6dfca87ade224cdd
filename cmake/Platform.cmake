# The parts of the program that talk to the operating system come in two
# versions beside one portable header: posix_NAME.cpp and win32_NAME.cpp.
# They all live in os/. Source lists name them as ${QVS_OS}_NAME.cpp;
# QVS_OS_ONLY_SOURCES are the units one system alone has, and
# QVS_OS_LIBRARIES what they link beyond the system's defaults.
if(WIN32)
  set(QVS_OS win32)
  # UTF-16 conversions and the system's error texts, for the Windows
  # versions of every unit; the UTF-16 command line needs shell32, the
  # known folders and the folder dialog (COM) ole32 and uuid.
  set(QVS_OS_ONLY_SOURCES win32_system_text.cpp)
  set(QVS_OS_LIBRARIES shell32 ole32 uuid)
else()
  set(QVS_OS posix)
  set(QVS_OS_ONLY_SOURCES "")
  set(QVS_OS_LIBRARIES "")
endif()

# For a globbed list of sources: keeps the ones of this kind of system.
function(qvs_platform_sources list_var)
  set(sources ${${list_var}})
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "/posix_[^/]*$")
  else()
    list(FILTER sources EXCLUDE REGEX "/win32_[^/]*$")
  endif()
  set(${list_var} ${sources} PARENT_SCOPE)
endfunction()

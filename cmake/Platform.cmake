# The parts of the program that talk to the operating system come in two
# versions beside one portable header: posix_NAME.cpp and win32_NAME.cpp.
# Source lists name them as ${QVS_OS}_NAME.cpp; QVS_OS_LIBRARIES is what
# they link beyond the layer's own.
if(WIN32)
  set(QVS_OS win32)
  # win32/: UTF-16 conversions and the system's error texts, shared by
  # the Windows versions of every layer.
  qvs_add_layer(qvs_win32 win32 SOURCES system_text.cpp)
  set(QVS_OS_LIBRARIES qvs_win32)
else()
  set(QVS_OS posix)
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

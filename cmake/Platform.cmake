# Sources made for one kind of system carry it in their name: posix_*.cpp
# are built everywhere but Windows, win32_*.cpp only there, each beside the
# portable header both implement.
function(qvs_platform_sources list_var)
  set(sources ${${list_var}})
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "/posix_[^/]*$")
  else()
    list(FILTER sources EXCLUDE REGEX "/win32_[^/]*$")
  endif()
  set(${list_var} ${sources} PARENT_SCOPE)
endfunction()

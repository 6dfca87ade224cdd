# The release's data, all from the one version of project(VERSION): its
# date is that version's heading in NEWS.md ("## 1.0.0 (2026-12-01)"), and
# the AppStream file is filled in with both. A version without a section in
# NEWS.md is a mistake in the release, so it stops the configuration.

string(REPLACE "." "\\." _qvs_version_pattern "${PROJECT_VERSION}")
file(STRINGS ${CMAKE_SOURCE_DIR}/NEWS.md _qvs_news_heading
     REGEX "^## ${_qvs_version_pattern} \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
list(LENGTH _qvs_news_heading _qvs_news_headings)
if(NOT _qvs_news_headings EQUAL 1)
  message(FATAL_ERROR "NEWS.md needs one heading \"## ${PROJECT_VERSION} (YYYY-MM-DD)\" "
                      "for the project's version; it has ${_qvs_news_headings}")
endif()
string(REGEX REPLACE "^.*\\((.*)\\)$" "\\1" QVS_RELEASE_DATE "${_qvs_news_heading}")
# The Windows programs' copyright line, as LICENSE has it.
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE QVS_COPYRIGHT_LINE REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
if(NOT QVS_COPYRIGHT_LINE)
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR ...\"")
endif()

set(QVS_METAINFO_FILE ${CMAKE_BINARY_DIR}/desktop/io.github.qvsedit.qvsedit.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/data/desktop/io.github.qvsedit.qvsedit.metainfo.xml
               ${QVS_METAINFO_FILE} @ONLY)

# The stored layout's places as constants for the floors, which read no file: every object of
# window/form/Unit1.dfm with a rectangle, the window's place and its client size. Read when
# configuring, and again whenever the layout changes.
function(write_stored_layout_header layout header)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${layout})
    file(STRINGS ${layout} lines ENCODING UTF-8)
    set(objects "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^ *object ([A-Za-z0-9_]+):")
            set(object ${CMAKE_MATCH_1})
            list(APPEND objects ${object})
        elseif(line MATCHES "^ *(Left|Top|Width|Height|ClientWidth|ClientHeight) = (-?[0-9]+)$")
            set(${object}_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
        endif()
    endforeach()
    list(GET objects 0 form)
    set(constants "constexpr QPoint position(${${form}_Left}, ${${form}_Top});\n")
    string(APPEND constants "constexpr QSize clientSize(${${form}_ClientWidth}, ${${form}_ClientHeight});\n")
    foreach(object IN LISTS objects)
        if(DEFINED ${object}_Width AND DEFINED ${object}_Height)
            string(APPEND constants
                "constexpr QRect ${object}(${${object}_Left}, ${${object}_Top}, ${${object}_Width}, ${${object}_Height});\n")
        endif()
    endforeach()
    file(CONFIGURE OUTPUT ${header} CONTENT [[
#pragma once
// Written by the build from Unit1.dfm: the stored layout's places, before scaling.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace StoredLayout {
@constants@} // namespace StoredLayout
]] @ONLY)
endfunction()

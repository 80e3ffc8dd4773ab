# orvo_add_library(NAME SOURCES ... LIBS ...)
# A static library whose headers are included from the source root ("common/data/dmmain.h").
function(orvo_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# orvo_add_test(NAME SOURCES ... LIBS ... [DATABASE] [LOCKS file...])
# A Qt Test executable. DATABASE tests run once per engine: NAME.sqlite always,
# NAME.postgres against the server named by ORVO_TEST_PG_* (skipped when unset).
# LOCKS names files of the program folder the test writes, so that no two
# tests writing the same file run at once.
function(orvo_add_test name)
    cmake_parse_arguments(ARG "DATABASE" "" "SOURCES;LIBS;LOCKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test orvo_testsupport ${ARG_LIBS})
    set(env "QT_QPA_PLATFORM=offscreen;ORVO_SCHEMA_DIR=${PROJECT_SOURCE_DIR}/schema")
    if(ARG_DATABASE)
        foreach(engine sqlite postgres)
            add_test(NAME ${name}.${engine} COMMAND ${name})
            set_tests_properties(${name}.${engine} PROPERTIES
                ENVIRONMENT "${env};ORVO_TEST_ENGINE=${engine}"
                SKIP_RETURN_CODE 77
                RESOURCE_LOCK "${ARG_LOCKS}")
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" RESOURCE_LOCK "${ARG_LOCKS}")
    endif()
endfunction()

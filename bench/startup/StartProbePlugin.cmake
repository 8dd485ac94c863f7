# The probe plugin, loaded into the program under test: shared by the start-up benchmark and the
# test that starts the client, and defined once for both.
if(NOT TARGET qvstartprobe)
    find_package(Qt6 REQUIRED COMPONENTS Gui)
    add_library(qvstartprobe MODULE "${CMAKE_CURRENT_LIST_DIR}/StartProbePlugin.cpp"
                                    "${CMAKE_CURRENT_LIST_DIR}/startprobe.json")
    target_link_libraries(qvstartprobe PRIVATE Qt6::Gui)
    # Where QT_PLUGIN_PATH finds generic plugins.
    set_target_properties(qvstartprobe PROPERTIES LIBRARY_OUTPUT_DIRECTORY
                                                  "${PROJECT_BINARY_DIR}/bench/startup/plugins/generic")
endif()

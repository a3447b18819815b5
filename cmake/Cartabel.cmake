# cartabel_library(name [QT] DEPS ...): a static library from every .cpp in the
# current folder (and ventanas/ for window classes). QT links Qt Widgets.
function(cartabel_library name)
  cmake_parse_arguments(A "QT" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ventanas/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/ventanas/*.h)
  add_library(${name} STATIC ${srcs} ${hdrs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(A_QT OR EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/ventanas)
    target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport)
  endif()
endfunction()

# cartabel_tests(name DEPS ...): one GoogleTest executable from every .cpp in the
# current folder, registered with CTest; runs headless in the build folder.
function(cartabel_tests name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main Qt6::Test)
  target_compile_definitions(${name} PRIVATE
    CARTABEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    CARTABEL_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
  include(GoogleTest)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# cartabel_bench(name DEPS ...): one Google Benchmark program from the folder's .cpp files.
function(cartabel_bench name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE
    CARTABEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" CARTABEL_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
endfunction()

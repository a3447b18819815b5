# How the program's libraries are laid out (see ARCHITECTURE.md):
#  - a computation library is Qt-free: it links only other computation
#    libraries and `platform`; cartabel_check_qt_free() fails the configure step
#    when one of them reaches Qt (a Qt target in its link interface, or a Qt or
#    window header included by one of its files);
#  - the window classes of a folder (its ventanas/ subfolder) are the library
#    <name>_ventanas, which links its folder's library, the windows of the
#    libraries below and `platform_qt`;
#  - the shell (QT) and the program link Qt where they must.

# Marks `name` as a computation library: checked to stay Qt-free.
function(cartabel_computation_library name)
  set_property(GLOBAL APPEND PROPERTY CARTABEL_COMPUTATION ${name})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# Marks `name` as a Qt library: a computation library must not reach it.
function(cartabel_qt_library name)
  set_property(GLOBAL APPEND PROPERTY CARTABEL_QT_TARGETS ${name})
endfunction()

# `out` = the window libraries of `libs` and of every library below them.
function(cartabel_windows_of out)
  set(windows "")
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      get_target_property(w ${lib} CARTABEL_WINDOWS)
      if(w)
        list(APPEND windows ${w})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES windows)
  set(${out} "${windows}" PARENT_SCOPE)
endfunction()

# cartabel_library(name [QT] DEPS ...): a library (static, or shared in the sanitizer build) from every .cpp in the
# current folder. Without QT it is a computation library (Qt-free); QT links
# platform_qt. A ventanas/ subfolder becomes the library <name>_ventanas.
function(cartabel_library name)
  cmake_parse_arguments(A "QT" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} ${CARTABEL_TIPO_LIBRERIA} ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(A_QT)
    target_link_libraries(${name} PUBLIC platform_qt)
    cartabel_qt_library(${name})
  else()
    cartabel_computation_library(${name})
  endif()

  cartabel_windows_of(windows ${A_DEPS})
  file(GLOB wsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ventanas/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ventanas/*.h)
  if(wsrcs)
    add_library(${name}_ventanas ${CARTABEL_TIPO_LIBRERIA} ${wsrcs})
    target_link_libraries(${name}_ventanas PUBLIC ${name} ${windows} platform_qt)
    # No generated headers come from the libraries below: moc need not wait for them.
    set_target_properties(${name}_ventanas PROPERTIES AUTOGEN_ORIGIN_DEPENDS OFF)
    cartabel_qt_library(${name}_ventanas)
    list(PREPEND windows ${name}_ventanas)
  endif()
  set_target_properties(${name} PROPERTIES CARTABEL_WINDOWS "${windows}")
endfunction()

# cartabel_tests(name DEPS ...): one GoogleTest executable from every .cpp in the
# current folder, registered with CTest; runs headless in the build folder.
# Tests also link the windows of their libraries and the Qt platform.
function(cartabel_tests name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  # The tests' main: GoogleTest's, plus the list of the pictures the tests
  # write when the contact sheet asks for it (tests/comun/figuras.h).
  if(NOT TARGET pruebas_comun)
    add_library(pruebas_comun STATIC ${CMAKE_SOURCE_DIR}/tests/comun/figuras.cpp ${CMAKE_SOURCE_DIR}/tests/comun/figuras.h)
    target_include_directories(pruebas_comun PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(pruebas_comun PUBLIC platform GTest::gtest)
    set_target_properties(pruebas_comun PROPERTIES AUTOMOC OFF)
    # The contact sheet's script, with its own tests.
    find_package(Python3 COMPONENTS Interpreter)
    if(Python3_Interpreter_FOUND)
      add_test(NAME figuras_script COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/comun/figuras_test.py)
      set_tests_properties(figuras_script PROPERTIES LABELS comun)
    endif()
  endif()
  # Natal records drawn from a seed for rules that must hold for any record
  # (tests/comun/fichasgeneradas.h): a test program names it among its DEPS.
  if(NOT TARGET pruebas_fichas AND TARGET shell AND TARGET astronomy)
    add_library(pruebas_fichas STATIC ${CMAKE_SOURCE_DIR}/tests/comun/fichasgeneradas.cpp
                                      ${CMAKE_SOURCE_DIR}/tests/comun/fichasgeneradas.h)
    target_include_directories(pruebas_fichas PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(pruebas_fichas PUBLIC shell astronomy)
    set_target_properties(pruebas_fichas PROPERTIES AUTOMOC OFF)
  endif()
  cartabel_windows_of(windows ${A_DEPS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} ${windows} platform_qt GTest::gtest pruebas_comun Qt6::Test)
  target_compile_definitions(${name} PRIVATE
    CARTABEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    CARTABEL_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
  # Each program runs whole, in one process, as a user's session does: a test that
  # leaves state behind fails here rather than hiding behind a fresh process.
  # The label is the library (ctest -L shell); one case: shell_tests --gtest_filter=...
  string(REGEX REPLACE "_tests$" "" libreria ${name})
  if(CARTABEL_TESTS_POR_CASO)
    include(GoogleTest)
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${libreria}
      DISCOVERY_TIMEOUT 60)
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${libreria})
  endif()
endfunction()

# cartabel_bench(name DEPS ...): one Google Benchmark program from the folder's .cpp files.
function(cartabel_bench name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  cartabel_windows_of(windows ${A_DEPS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} ${windows} platform_qt benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE
    CARTABEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" CARTABEL_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
endfunction()

# The Qt targets that `target` reaches through its link interface, as
# "target -> ... -> Qt target" chains, in `out`.
function(_cartabel_qt_reached target path out)
  get_property(qt_targets GLOBAL PROPERTY CARTABEL_QT_TARGETS)
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  set(found "")
  list(APPEND links ${interface})
  list(REMOVE_DUPLICATES links)
  foreach(item IN LISTS links)
    if(NOT item)
      continue()
    endif()
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item MATCHES "^Qt[0-9]*::" OR item IN_LIST qt_targets)
      list(APPEND found "${path} -> ${item}")
    elseif(TARGET ${item})
      get_property(seen GLOBAL PROPERTY _CARTABEL_SEEN)
      if("${item}" IN_LIST seen)
        continue()
      endif()
      set_property(GLOBAL APPEND PROPERTY _CARTABEL_SEEN ${item})
      _cartabel_qt_reached(${item} "${path} -> ${item}" below)
      list(APPEND found ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Fails the configure step when a computation library reaches Qt: through its
# link interface, or by including a Qt header, a window header or a header of
# platform_qt in one of its files. Run once every folder is configured.
function(cartabel_check_qt_free)
  get_property(computation GLOBAL PROPERTY CARTABEL_COMPUTATION)
  get_target_property(qt_sources platform_qt SOURCES)
  set(qt_headers "")
  foreach(f IN LISTS qt_sources)
    if(f MATCHES "\\.h$")
      get_filename_component(f "${f}" NAME)
      string(REPLACE "." "\\." f "${f}")
      list(APPEND qt_headers "${f}")
    endif()
  endforeach()
  list(JOIN qt_headers "|" qt_headers)
  set(forbidden "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|Qt[A-Za-z]*/|[A-Za-z0-9_]+/ventanas/|platform/(${qt_headers}))")
  set(faults "")
  foreach(lib IN LISTS computation)
    set_property(GLOBAL PROPERTY _CARTABEL_SEEN "")
    _cartabel_qt_reached(${lib} ${lib} chains)
    foreach(c IN LISTS chains)
      string(APPEND faults "\n  ${lib} links Qt: ${c}")
    endforeach()
    get_target_property(srcs ${lib} SOURCES)
    get_target_property(dir ${lib} SOURCE_DIR)
    foreach(f IN LISTS srcs)
      if(NOT IS_ABSOLUTE "${f}")
        set(f "${dir}/${f}")
      endif()
      file(STRINGS "${f}" hits REGEX "${forbidden}")
      # A transitional header that forwards to Qt-free foundations headers.
      list(FILTER hits EXCLUDE REGEX "foundations/ventanas/compartidas\\.h")
      foreach(h IN LISTS hits)
        string(STRIP "${h}" h)
        file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${f}")
        string(APPEND faults "\n  ${lib} includes Qt: ${rel}: ${h}")
      endforeach()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "Computation libraries must stay Qt-free (Qt belongs in platform_qt, "
                        "in <library>_ventanas window classes, in the shell and in app/):${faults}")
  endif()
endfunction()

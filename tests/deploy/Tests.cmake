# The deployment tests (label deploy): the install rules into a scratch root, the Debian package,
# the systemd units, and the web version behind Debian's nginx. Each skips (77) with a line saying
# why when a tool it needs is missing; TORVANE_DEPLOY_REQUIRED=1 (CI) makes that a failure.
add_executable(torvane_cheap_password_entry ${CMAKE_SOURCE_DIR}/tests/deploy/CheapPasswordEntryTool.cpp)
target_include_directories(torvane_cheap_password_entry PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(torvane_cheap_password_entry PRIVATE sodium)

set(TORVANE_DEPLOY ${CMAKE_SOURCE_DIR}/tests/deploy)
# Several servers on one folder: under the sanitizers too.
add_test(NAME deploy-shared-folder
         COMMAND ${TORVANE_DEPLOY}/shared-folder.sh ${CMAKE_BINARY_DIR}
                 $<TARGET_FILE:torvane_cheap_password_entry>)
set_tests_properties(deploy-shared-folder PROPERTIES LABELS deploy SKIP_RETURN_CODE 77 TIMEOUT 300)
# The rest installs and packages the programs: the normal build only.
if(NOT TORVANE_SANITIZE)
  add_test(NAME deploy-install COMMAND ${TORVANE_DEPLOY}/installed.sh destdir ${CMAKE_BINARY_DIR})
  add_test(NAME deploy-package COMMAND ${TORVANE_DEPLOY}/installed.sh package ${CMAKE_BINARY_DIR})
  add_test(NAME deploy-systemd-units COMMAND ${TORVANE_DEPLOY}/systemd-units.sh ${CMAKE_BINARY_DIR})
  add_test(NAME deploy-nginx-front COMMAND ${TORVANE_DEPLOY}/nginx-front.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(deploy-install deploy-package deploy-systemd-units deploy-nginx-front
                       PROPERTIES LABELS deploy SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()

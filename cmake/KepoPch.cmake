# Precompiled headers: the Qt headers nearly every file includes are
# compiled once per library, and once for all the test programs that use
# widgets, instead of once per file. The data library and its tests see no
# widgets, so theirs hold the core and SQL headers only.
set(KEPO_PCH_CORE
    <QString> <QStringList> <QList> <QHash> <QMap> <QSet> <QVariant>
    <QDate> <QDateTime> <QObject> <QFile> <QDir> <QFileInfo>
    <QSqlDatabase> <QSqlQuery> <QSqlError>
    <algorithm> <functional> <memory>)
set(KEPO_PCH_WIDGETS ${KEPO_PCH_CORE}
    <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit>
    <QComboBox> <QCheckBox> <QBoxLayout> <QGridLayout> <QFormLayout>
    <QMessageBox> <QTableView> <QPainter>)

# kepo_use_pch(target WIDGETS|CORE)
function(kepo_use_pch target kind)
  if(KEPO_NO_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${KEPO_PCH_${kind}})
endfunction()

# The test programs of a folder share one precompiled header, made by a
# small library of that folder linked as its tests are (a test build folder
# is part of what the header is compiled with).
function(kepo_add_test_pch target)
  if(KEPO_NO_PCH)
    return()
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// the folder's tests' precompiled header is made with this file\n")
  endif()
  add_library(${target} STATIC ${source})
  target_link_libraries(${target} PRIVATE Qt6::Test kepo_testsupport ${ARGN})
  target_precompile_headers(${target} PRIVATE ${KEPO_PCH_WIDGETS})
endfunction()

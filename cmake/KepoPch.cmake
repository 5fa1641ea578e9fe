# Precompiled headers: the Qt headers nearly every file includes are
# compiled once per library and once per test program, instead of once per
# file. The data library sees no widgets, so its header holds the core and
# SQL headers only.
set(KEPO_PCH_CORE
    <QString> <QStringList> <QList> <QHash> <QMap> <QSet> <QVariant>
    <QDate> <QDateTime> <QObject> <QFile> <QDir> <QFileInfo>
    <QSqlDatabase> <QSqlQuery> <QSqlError>
    <algorithm> <functional> <memory>)
set(KEPO_PCH_WIDGETS ${KEPO_PCH_CORE}
    <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit>
    <QComboBox> <QCheckBox> <QBoxLayout> <QGridLayout> <QFormLayout>
    <QMessageBox> <QTableView> <QPainter>)
# The test programs add Qt Test and what most tests use beside it.
set(KEPO_PCH_TESTS ${KEPO_PCH_WIDGETS}
    <QtTest> <QSignalSpy> <QTemporaryDir> <QTemporaryFile> <QProcess> <QSettings>
    <QTimer> <QElapsedTimer> <QScrollArea> <QScrollBar> <QAccessible> <QSqlRecord>)

# kepo_use_pch(target WIDGETS|CORE)
function(kepo_use_pch target kind)
  if(KEPO_NO_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${KEPO_PCH_${kind}})
endfunction()

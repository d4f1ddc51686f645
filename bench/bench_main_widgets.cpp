// The entry of the benchmarks that drive screens: a widget application, off
// screen unless told otherwise, started as the cashier starts, in a data
// folder of its own so a real installation's data is never touched.
#include "app/my_app.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dataDir;
    qputenv("ZENTIL_DATA_DIR", dataDir.path().toUtf8());
    // No settings file: each benchmark says where its back office is.
    qputenv("ZENTIL_SETTINGS", dataDir.filePath(QStringLiteral("none.ini")).toUtf8());
    FFTheme::setThemeMode(ThemeMode::Light);
    initializeApplication();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/*
 * Adds the font files in the application's resources to Qt's font database, once per process, and
 * logs what fails to load.
 */
#include "ff/widgets/ff_fonts.h"

#include "ff/widgets/ff_log.h"

#include <QDirIterator>
#include <QFontDatabase>

namespace {

const QString kFontRoot = QStringLiteral(":/fonts");

bool loadFont(const QString &path)
{
    if (QFontDatabase::addApplicationFont(path) >= 0)
        return true;
    qCWarning(lcUi) << "Cannot load font" << path;
    return false;
}

} // namespace

void registerAppFonts()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before loading, so a run that finds or loads nothing is not repeated either.
    registered = true;
    QDirIterator fonts(
        kFontRoot, { QStringLiteral("*.woff2"), QStringLiteral("*.ttf") }, QDir::Files);
    int loaded = 0;
    while (fonts.hasNext())
        loaded += loadFont(fonts.next()) ? 1 : 0;
    if (loaded == 0)
        qCWarning(lcUi) << "No application fonts found under" << kFontRoot;
}

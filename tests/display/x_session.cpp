#include "display/x_session.h"

#include <QProcessEnvironment>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

namespace display_test {

namespace {

constexpr int kStartMs = 15000;

// Runs a tool against `display` to its end within `timeoutMs`; true when it
// exited with 0.
bool runTool(
    const QString &display, const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

QStringList missingTools()
{
    QStringList missing;
    for (const char *tool : { "Xvfb", "xdotool" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    }
    return missing;
}

void endWithTheTest(QProcess &process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

VirtualDisplay::~VirtualDisplay()
{
    stop();
}

bool VirtualDisplay::start(QSize screen)
{
    const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    // The server writes the display number it chose to stdout, once it
    // accepts connections.
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    endWithTheTest(server_);
    server_.start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
            QStringLiteral("0"), size, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            QStringLiteral("-noreset") });
    if (!server_.waitForStarted(kStartMs)) {
        error_ = QStringLiteral("Xvfb did not start: ") + server_.errorString();
        return false;
    }
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(kStartMs))
        number += server_.readAllStandardOutput();
    if (!number.contains('\n')) {
        error_ = QStringLiteral("Xvfb gave no display number: ")
            + QString::fromLocal8Bit(server_.readAllStandardError());
        stop();
        return false;
    }
    name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
}

void VirtualDisplay::stop()
{
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished();
    }
}

bool VirtualDisplay::xdotool(const QStringList &arguments, int timeoutMs) const
{
    return runTool(name_, QStringLiteral("xdotool"), arguments, timeoutMs);
}

bool VirtualDisplay::focusWindow(const QString &title) const
{
    return xdotool(
        { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
            QStringLiteral("--name"), QStringLiteral("^%1$").arg(title),
            QStringLiteral("windowfocus"), QStringLiteral("--sync") });
}

bool VirtualDisplay::key(const QString &keys) const
{
    // A short delay between keys, as a person types; one X key event per key.
    const QStringList head { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"),
        QStringLiteral("--") };
    return xdotool(head + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

bool VirtualDisplay::type(const QString &text) const
{
    return xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
        QStringLiteral("--"), text });
}

bool VirtualDisplay::typeAsScanner(const QString &text) const
{
    // One run for every code: nothing waits between them. A key takes a
    // few ms on a busy machine; the time limit grows with the text.
    return xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("2"),
                       QStringLiteral("--"), text },
        kToolMs + int(text.size()) * 20);
}

// One xdotool run for the move and the click keeps them in order. No
// --sync: it waits for a movement that never comes when the pointer is
// there already.
bool VirtualDisplay::click(QPoint global) const
{
    return xdotool({ QStringLiteral("mousemove"), QString::number(global.x()),
        QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1") });
}

bool VirtualDisplay::screenshot(const QString &path) const
{
    return runTool(name_, QStringLiteral("import"),
        { QStringLiteral("-display"), name_, QStringLiteral("-window"), QStringLiteral("root"),
            path },
        kToolMs);
}

} // namespace display_test

#include "platform/testing/WaitFor.h"

#include <QProcess>
#include <QTest>

namespace {

// Minutes, where a wait that holds takes milliseconds on an idle machine and
// seconds on one loaded to several times its cores.
constexpr int SafetyNetMs = 120000;

} // namespace

bool WaitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, SafetyNetMs);
}

bool WaitForWindowActive(QWidget *window)
{
    return QTest::qWaitForWindowActive(window, SafetyNetMs);
}

bool WaitForWindowExposed(QWidget *window)
{
    return QTest::qWaitForWindowExposed(window, SafetyNetMs);
}

bool WaitForStarted(QProcess &process)
{
    return process.waitForStarted(SafetyNetMs);
}

bool WaitForFinished(QProcess &process)
{
    return process.waitForFinished(SafetyNetMs);
}

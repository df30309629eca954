#pragma once

// Driving a real WebEngine view in the tests as a person would: waiting on the event loop, finding an
// element on the page, clicking into the widget that Chromium renders into.

#include "platform/testing/WaitFor.h"
#include "shelfrove/browser/WebEnginePane.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

// WebEngine wants these before the application object exists.
inline const bool webEnginePrepared = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    PrepareWebEngine();
    return true;
}();

// The centre of the element, in the page's widget coordinates.
inline QPoint ElementCentre(QWebEngineView *view, const QString &id)
{
    QVariant answer;
    view->page()->runJavaScript(
        QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];})()")
            .arg(id),
        [&](const QVariant &result) { answer = result; });
    if (!WaitFor([&] { return answer.isValid(); }))
        return {};
    const QVariantList xy = answer.toList();
    const double zoom = view->zoomFactor();
    return QPoint(qRound(xy.value(0).toDouble() * zoom), qRound(xy.value(1).toDouble() * zoom));
}

inline void ClickOn(QWidget *target, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), button, button, {});
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), button, Qt::NoButton, {});
    QCoreApplication::sendEvent(target, &release);
}

